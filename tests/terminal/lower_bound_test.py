#!/usr/bin/env python3
"""The terminal bench's lower bound against frames worked out by hand."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "bench", "terminal"))
import lower_bound  # noqa: E402


def cell(character, attribute):
    return attribute << 8 | character


def screen(cells, fill=cell(0x20, 0x07)):
    """A frame of `fill` with `cells` ({(row, col): cell}, 1-based)."""
    frame = [fill] * lower_bound.CELLS
    for (row, col), value in cells.items():
        frame[(row - 1) * lower_bound.COLUMNS + col - 1] = value
    return frame


class LowerBoundTest(unittest.TestCase):
    def test_frames_worked_out_by_hand(self):
        blocks = {(2, col): cell(0xDB, 0x04) for col in range(5, 15)}
        # Row 1's blanks change their foreground only: no change shows.
        first = screen({**blocks, (2, 20): cell(ord("X"), 0x1F),
                        **{(1, col): cell(0x20, 0x0F) for col in range(1, 81)}})
        # Every cell blue: the clear.
        second = screen({}, cell(0x20, 0x17))
        # Column 80, then the next row's first cell, where the cursor wraps.
        third = screen({(3, 80): cell(ord("A"), 0x1F),
                        (4, 1): cell(ord("B"), 0x1F)}, cell(0x20, 0x17))
        # First frame, 16 colours: LF ESC[4C (5), ESC[41m (5), the blocks
        # as a blank and ESC[9b (5); ESC[5C (4), ESC[97;44m (8), X (1).
        # 24-bit colour: ESC[48;2;170;0;0m (15) and
        # ESC[38;2;255;255;255;48;2;0;0;170m (32) instead; 256 colours
        # ESC[48;5;124m (11) and ESC[38;5;231;48;5;19m (19). Second:
        # ESC[2J, the blue already set. Third: LF ESC[59C (6), A, B.
        cases = {"sixteen": [28, 4, 8], "truecolor": [62, 4, 8],
                 "indexed": [45, 4, 8]}
        for depth, expected in cases.items():
            with self.subTest(depth=depth):
                self.assertEqual(
                    lower_bound.bounds([first, second, third], depth),
                    expected)


if __name__ == "__main__":
    unittest.main()
