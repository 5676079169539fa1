"""The fewest bytes a terminal needs to go from one PC text screen to the
next, for the frames of a run.

A frame is 2000 cells (character and attribute, as the PC holds them). For
each frame the bound takes, in screen order, each changed run (a stretch
of equal cells from its first changed cell to its last) at the cheapest of
printing it, repeating its character (REP), erasing it (ECH, or EL where
the stretch reaches the end of the line) or, for the whole frame, a clear
of the screen (ED) and the cells that are then not blank; between runs the
cheapest cursor move (absolute, relative, CR, LF, NEL, BS, a column or row
of its own, printing the cells in between again, or none after the last
column, where the next character wraps) and the cheapest colour change
(the parameters that differ only). A blank (00h, 20h, FFh) shows no
foreground and a full block no background (unless it blinks): those count
as any colour, also in deciding which cells changed; a steady full block
looks like a blank of its colour and is drawn as one (many fonts draw the
glyph smaller than the cell, which leaves seams of the background).

Usage as a module: bounds(frames, depth) with depth "sixteen", "indexed"
(the 256-colour palette) or "truecolor"; frames as read_frames gives them.
"""
import struct

ROWS, COLUMNS = 25, 80
CELLS = ROWS * COLUMNS
BLANK = 0x20
BLANKS = (0x00, BLANK, 0xFF)  # the characters whose glyph is empty
FULL_BLOCK = 0xDB
BLINK = 0x80
PC_BLANK = (0x07 << 8) | BLANK  # the cleared screen
# PC colour 0-7 as the terminal's colour number (ANSI order).
ANSI_FOR_PC = (0, 4, 2, 6, 1, 5, 3, 7)
# PC colours 0-15 as 24-bit values.
PC_RGB = ((0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
          (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
          (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
          (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255))
# PC colours 0-15 as the 256-colour palette's nearest entries.
PC_INDEXED = (16, 19, 34, 37, 124, 127, 130, 248,
              240, 63, 83, 87, 203, 207, 227, 231)
# Code page 437 as Unicode, where it differs from the byte.
_CP437_HIGH = (
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0")
_CP437_LOW = (
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")


def glyph_bytes(character):
    """UTF-8 bytes of the character a PC code shows."""
    if character < 0x20:
        text = _CP437_LOW[character]
    elif character == 0x7F:
        text = "⌂"
    elif character >= 0x80:
        text = _CP437_HIGH[character - 0x80]
    else:
        text = chr(character)
    return len(text.encode())


def read_frames(path):
    """Frames as frame_bytes writes them: 2000 16-bit little-endian cells
    each."""
    data = open(path, "rb").read()
    size = CELLS * 2
    return [list(struct.unpack(f"<{CELLS}H", data[i:i + size]))
            for i in range(0, len(data), size)]


def look(cell):
    """What the terminal shows of a cell: (character, foreground,
    background, blink), None for a colour that does not show; a cell of
    one colour as a blank of it (background 0-15)."""
    character, attribute = cell & 0xFF, cell >> 8
    fg, bg, blink = attribute & 0x0F, attribute >> 4 & 0x07, attribute >> 7
    if character in BLANKS:
        return (BLANK, None, bg, None)
    if character == FULL_BLOCK and not blink:
        return (BLANK, None, fg, None)
    return (character, fg, bg, blink)


def _digits(n):
    return len(str(n))


def _csi(n, with_one=False):
    """Bytes of CSI n F, the count left out where it is 1."""
    return 3 + (_digits(n) if n != 1 or with_one else 0)


def _parameter(depth, part, value):
    """Bytes of one SGR parameter setting `part` (0 fg, 1 bg, 2 blink)."""
    if part == 2:
        return 1 if value else 2          # 5 / 25
    if depth == "truecolor":
        return 5 + sum(_digits(c) for c in PC_RGB[value]) + 2  # 38;2;r;g;b
    if depth == "indexed":
        return 5 + _digits(PC_INDEXED[value])                # 38;5;n
    return 3 if part == 1 and value >= 8 else 2  # 30-37, 90-97, 40-47, 100-107


def colour_change(depth, current, wanted):
    """Bytes of the cheapest SGR from `current` (fg, bg, blink; None
    unknown) to `wanted` (None: any), and the colours then set."""
    parts = [i for i in range(3)
             if wanted[i] is not None and wanted[i] != current[i]]
    after = tuple(wanted[i] if wanted[i] is not None else current[i]
                  for i in range(3))
    if not parts:
        return 0, after
    return (3 + sum(_parameter(depth, i, wanted[i]) for i in parts)
            + len(parts) - 1), after


def _fits(colours, shown):
    """Whether printing `shown` again with `colours` set changes nothing."""
    _, fg, bg, blink = shown
    return ((fg is None or fg == colours[0]) and
            (bg is None or bg == colours[1]) and
            (blink is None or blink == colours[2]))


def _column_move(at, to):
    if at == to:
        return 0
    if to > at:
        return _csi(to - at)                       # CUF
    return min(at - to, _csi(at - to), 1 + (_csi(to - 1) if to > 1 else 0),
               3 + _digits(to))                   # BS, CUB, CR+CUF, CHA


def cursor_move(cursor, target, row_looks, colours):
    """Bytes of the cheapest move from `cursor` (row, col, wrap pending;
    1-based) to `target` (row, col); `row_looks` what the target row shows,
    for printing cells again."""
    row, col, wrap = cursor
    to_row, to_col = target
    if (row, col) == target and not wrap:
        return 0
    if wrap and to_row == row + 1 and to_col == 1:
        return 0                                   # the next one wraps
    best = 3 + (_digits(to_row) if to_row > 1 else 0) + \
        (_digits(to_col) + 1 if to_col > 1 else 0)  # CUP
    if to_row == row:
        horizontal = _column_move(col, to_col)
        if not wrap and to_col > col and all(
                _fits(colours, row_looks[c - 1]) for c in range(col, to_col)):
            horizontal = min(horizontal, sum(
                glyph_bytes(row_looks[c - 1][0]) for c in range(col, to_col)))
        return min(best, horizontal)
    if to_row == row + 1:
        best = min(best, 1 + _column_move(col, to_col),       # LF
                   2 + _column_move(1, to_col))                # NEL
    vertical = _csi(abs(to_row - row))                         # CUU, CUD
    best = min(best, vertical + _column_move(col, to_col),
               3 + _digits(to_row) + _column_move(col, to_col))  # VPA
    return best


def _runs(previous, wanted):
    """The changed runs of a frame: (row, first, last, stretch end, look),
    columns 1-based."""
    runs = []
    for row in range(ROWS):
        base = row * COLUMNS
        col = 0
        while col < COLUMNS:
            if wanted[base + col] == previous[base + col]:
                col += 1
                continue
            cell = wanted[base + col]
            end = col
            while end + 1 < COLUMNS and wanted[base + end + 1] == cell:
                end += 1
            last = end
            while wanted[base + last] == previous[base + last]:
                last -= 1
            runs.append((row + 1, col + 1, last + 1, end + 1, cell))
            col = end + 1
    return runs


def _draw(depth, previous, wanted, cursor, colours):
    """Bytes to draw `wanted` over `previous` (looks), and the cursor and
    colours after."""
    total = 0
    shown = list(previous)
    runs = _runs(previous, wanted)
    for index, (row, first, last, end, cell) in enumerate(runs):
        count = last - first + 1
        character, fg, bg, blink = cell
        base = (row - 1) * COLUMNS
        total += cursor_move(cursor, (row, first),
                             shown[base:base + COLUMNS], colours)
        glyph = glyph_bytes(character)
        printed = (row, COLUMNS, True) if last == COLUMNS else \
            (row, last + 1, False)
        ways = [(count * glyph, (fg, bg, blink), printed, last)]   # print
        if count >= 2:                                             # REP
            ways.append((glyph + _csi(count - 1), (fg, bg, blink), printed,
                         last))
        if character == BLANK:                                     # EL, ECH
            ways.append((3 if end == COLUMNS else _csi(count),
                         (None, bg, None), (row, first, False),
                         COLUMNS if end == COLUMNS else last))
        # A way is chosen with the move to the next run it leaves.
        following = runs[index + 1][:2] if index + 1 < len(runs) else None
        best = None
        for cost, need, after_cursor, covered in ways:
            change, after = colour_change(depth, colours, need)
            onward = 0 if following is None else cursor_move(
                after_cursor, following, shown[base:base + COLUMNS], after)
            if best is None or cost + change + onward < best[0]:
                best = (cost + change + onward, cost + change, after,
                        after_cursor, covered)
        _, cost, colours, cursor, covered = best
        total += cost
        for c in range(first, covered + 1):
            shown[base + c - 1] = cell
    return total, cursor, colours


def frame_bound(depth, previous, wanted, cursor, colours):
    """The bound for one frame (looks), with the cursor and colours it
    leaves: drawn over the previous frame or over a cleared screen."""
    best = _draw(depth, previous, wanted, cursor, colours)
    for background in range(16):
        change, after = colour_change(depth, colours, (None, background, None))
        cleared = [(BLANK, None, background, None)] * CELLS
        cost, moved, set_after = _draw(depth, cleared, wanted, cursor, after)
        cost += change + 4                                       # CSI 2 J
        if cost < best[0]:
            best = (cost, moved, set_after)
    return best[0], best[1], best[2]


def bounds(frames, depth):
    """The bound of each frame of a run that starts on a cleared screen in
    the PC's default colours, the cursor at the top left."""
    previous = [look(PC_BLANK)] * CELLS
    cursor = (1, 1, False)
    colours = (0x07, 0, 0)
    result = []
    for frame in frames:
        wanted = [look(cell) for cell in frame]
        cost, cursor, colours = frame_bound(depth, previous, wanted, cursor,
                                            colours)
        result.append(cost)
        previous = wanted
    return result
