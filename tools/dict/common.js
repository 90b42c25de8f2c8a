'use strict';
// Helpers shared by the word-list builders: Windows-1251 output, a seeded
// shuffle, and reading the hand-written lists.

const fs = require('fs');

// Only the letters a word list can hold: Russian А..я, Ё/ё, Latin A..Z.
function toCp1251(text) {
  const out = Buffer.alloc(text.length);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c >= 0x410 && c <= 0x44f) out[i] = c - 0x410 + 0xc0;
    else if (c === 0x401) out[i] = 0xa8;
    else if (c === 0x451) out[i] = 0xb8;
    else if (c === 0x0d || c === 0x0a || (c >= 0x41 && c <= 0x5a)) out[i] = c;
    else throw new Error(`no Windows-1251 byte for U+${c.toString(16)} in "${text}"`);
  }
  return out;
}

// mulberry32: small, fast and the same on every machine, so the shuffled
// files come out byte for byte the same on every run.
function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function shuffled(words, seed) {
  const out = words.slice();
  const rnd = seededRandom(seed);
  for (let i = out.length - 1; i > 0; i--) {
    const j = Math.floor(rnd() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

function writeList(path, words) {
  fs.writeFileSync(path, toCp1251(words.map((w) => w + '\r\n').join('')));
}

// One entry a line; "#" starts a comment; blank lines are ignored.
function readList(path) {
  const words = new Set();
  for (const raw of fs.readFileSync(path, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (line) for (const w of line.split(/\s+/)) words.add(w.toLowerCase());
  }
  return words;
}

module.exports = { toCp1251, shuffled, writeList, readList };
