// The speaker: each tone a square wave at its frequency for its time,
// through Web Audio, unless the page's control has turned sound off.
// Browsers allow sound only after the user has pressed a key, clicked or
// tapped: tones before that are silent.
export class Sound {
  constructor() {
    this.context = null;
    this.oscillator = null;
    this.enabled = true;  // sound on or off, the page's control
  }

  setEnabled(on) {
    this.enabled = on;
    if (!on) this.stop();
  }

  // From a key press or click: the first one enables sound.
  allow() {
    if (this.context === null && typeof AudioContext === 'function')
      this.context = new AudioContext();
    if (this.context && this.context.state === 'suspended') this.context.resume();
  }

  // A tone replaces the one still playing, as on the speaker.
  tone(hertz, milliseconds) {
    if (this.context === null || this.context.state !== 'running') return;
    this.stop();
    if (!this.enabled) return;
    if (hertz <= 0 || milliseconds <= 0) return;
    const oscillator = this.context.createOscillator();
    const gain = this.context.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hertz;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(this.context.destination);
    const start = this.context.currentTime;
    oscillator.start(start);
    oscillator.stop(start + milliseconds / 1000);
    oscillator.onended = () => {
      if (this.oscillator === oscillator) this.oscillator = null;
      gain.disconnect();
    };
    this.oscillator = oscillator;
  }

  stop() {
    if (this.oscillator) this.oscillator.stop();
    this.oscillator = null;
  }
}
