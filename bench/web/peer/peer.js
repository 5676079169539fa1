// The peer's page: js-dos (DOSBox in WebAssembly) running the DOS build's
// STARTUP.COM beside MENUDOS.TBC, every file from the local server. For
// the bench it notes, from each frame the emulator sends, when its screen
// first shows the complete title (expected.json, from the headless front
// end), and keeps the latest frame for showing() to look at.
import { showsLooks } from './screen_match.mjs';

const DOSBOX_CONF = `[sdl]
autolock=false
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=auto
cycles=auto
[autoexec]
echo off
mount c .
c:
STARTUP.COM
`;

const bytesOf = async (name) => new Uint8Array(await (await fetch(name)).arrayBuffer());
const [expected, startup, menu] = await Promise.all([
  fetch('expected.json').then((response) => response.json()),
  bytesOf('dos/STARTUP.COM'), bytesOf('dos/MENUDOS.TBC')]);

const peer = {
  titleAt: null,
  frame: null,
  showing(looks) {
    const { ci, pixels, channels } = this.frame ?? {};
    return pixels !== undefined && showsLooks(pixels, ci.width(), ci.height(), channels, looks, expected.colors);
  },
};
globalThis.peer = peer;

globalThis.Dos(document.getElementById('dos'), {
  dosboxConf: DOSBOX_CONF,
  initFs: [{ path: 'STARTUP.COM', contents: startup }, { path: 'MENUDOS.TBC', contents: menu }],
  pathPrefix: new URL('js-dos/emulators/', location.href).href,
  autoStart: true,
  noCloud: true,
  onEvent(event, ci) {
    if (event !== 'ci-ready') return;
    ci.events().onFrame((rgb, rgba) => {
      peer.frame = { ci, pixels: rgba ?? rgb, channels: rgba ? 4 : 3 };
      if (peer.titleAt === null && peer.showing(expected.title)) peer.titleAt = performance.now();
    });
  },
});
