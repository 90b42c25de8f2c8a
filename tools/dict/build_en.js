'use strict';
// Builds DIC/99.dic: common English nouns, letters A..Z only.
//
// Candidates are the words of SCOWL's three most common size classes that
// WordNet lists as nouns and that are used more as nouns than as anything
// else (WordNet's counts of senses tagged in its sense-tagged texts).
// Plural forms are dropped, so is anything on the hand-written exclusion list.
// Ranked by SCOWL size class first, then by the noun's tagged senses.
//
// Usage: node build_en.js OUT_DIR

const fs = require('fs');
const path = require('path');
const { shuffled, writeList, readList } = require('./common');

const SCOWL = '/usr/share/dict/scowl';
const WORDNET = '/usr/share/wordnet';
const SIZES = [10, 20, 35];
const COUNT = 1500;
const SEED = 20261299;

// lemma -> number of its senses seen in WordNet's tagged texts.
function wordnetIndex(pos) {
  const index = new Map();
  for (const line of fs.readFileSync(path.join(WORDNET, `index.${pos}`), 'utf8').split('\n')) {
    if (!line || line.startsWith(' ')) continue;
    const f = line.split(' ');
    const pointers = Number(f[3]);
    index.set(f[0], Number(f[5 + pointers]));
  }
  return index;
}

function irregularPlurals() {
  const plurals = new Set();
  for (const line of fs.readFileSync(path.join(WORDNET, 'noun.exc'), 'utf8').split('\n')) {
    const [form, base] = line.split(' ');
    if (form && base && form !== base) plurals.add(form);
  }
  return plurals;
}

function singularOf(word, nouns) {
  const tries = [];
  if (word.endsWith('ies')) tries.push(word.slice(0, -3) + 'y');
  if (word.endsWith('es')) tries.push(word.slice(0, -2));
  if (word.endsWith('s') && !word.endsWith('ss')) tries.push(word.slice(0, -1));
  return tries.find((s) => nouns.has(s));
}

// A gerund of a verb ("knocking", "wishing") names an action, not a thing;
// the few that are things in their own right are kept by name.
const THING_GERUNDS = new Set(['building', 'ceiling', 'clothing', 'drawing', 'evening',
  'feeling', 'meeting', 'morning', 'painting', 'wedding', 'beginning', 'landing',
  'setting', 'writing', 'bearing', 'filling', 'lighting', 'stuffing', 'pudding',
  'icing', 'frosting', 'railing', 'lining', 'shilling', 'earring', 'offspring',
  'something', 'nothing', 'everything', 'anything', 'string', 'spring', 'thing',
  'king', 'ring', 'wing', 'sibling', 'duckling', 'dumpling', 'herring', 'viking']);

function isGerund(word, verbs) {
  if (!word.endsWith('ing') || THING_GERUNDS.has(word)) return false;
  const stem = word.slice(0, -3);
  const bases = [stem, stem + 'e'];
  if (stem.length > 2 && stem.at(-1) === stem.at(-2)) bases.push(stem.slice(0, -1));
  return bases.some((b) => verbs.has(b));
}

function main() {
  const outDir = process.argv[2];
  if (!outDir) {
    console.error('usage: node build_en.js OUT_DIR');
    process.exit(64);
  }
  const nouns = wordnetIndex('noun');
  const others = ['verb', 'adj', 'adv'].map(wordnetIndex);
  const plurals = irregularPlurals();
  const exclude = readList(path.join(__dirname, 'exclude_en.txt'));

  const seen = new Set();
  const picked = [];
  for (const size of SIZES) {
    const words = fs.readFileSync(path.join(SCOWL, `english-words.${size}`), 'latin1')
      .split('\n').filter((w) => /^[a-z]{3,}$/.test(w));
    const ranked = [];
    for (const w of words) {
      if (seen.has(w) || exclude.has(w) || plurals.has(w) || singularOf(w, nouns)) continue;
      if (isGerund(w, others[0])) continue;
      const n = nouns.get(w);
      if (!n || others.some((idx) => (idx.get(w) || 0) > n)) continue;
      seen.add(w);
      ranked.push({ w, n });
    }
    ranked.sort((a, b) => b.n - a.n || (a.w < b.w ? -1 : 1));
    picked.push(...ranked);
  }
  const words = picked.slice(0, COUNT).map((r) => r.w.toUpperCase());
  fs.mkdirSync(outDir, { recursive: true });
  writeList(path.join(outDir, '99.dic'), shuffled(words, SEED));
  console.log(`99.dic: ${words.length}`);
}

main();
