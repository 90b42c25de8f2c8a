'use strict';
// Builds DIC/99.dic: English nouns a learner meets in the first years,
// letters A..Z only.
//
// The list is everyday_en.txt, written by hand by theme: every word of it that
// WordNet knows as a noun. Should it hold too few, the rest comes from the
// words of SCOWL's three most common size classes that WordNet lists as nouns
// and that are used more as nouns than as anything else (WordNet's counts of
// senses tagged in its sense-tagged texts), plural forms and the hand-written
// exclusion list left out, ranked by SCOWL size class and then by the noun's
// tagged senses.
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
// Nouns of abstractions give themselves away by their ending and are not what
// a learner knows first: at most this share of the list ends so.
const ABSTRACT = /(tion|ment|ity|ness|ance)$/;
const ABSTRACT_SHARE = 0.1;
// The masked word is shown in one line that holds 17 letters.
const MAX_LENGTH = 17;
// The first game takes line 15 and the next ones the lines after it: these
// first lines hold the most common words.
const FIRST_LINES = 40;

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

// Where a word stands among the common words: SCOWL's size class first,
// then the senses WordNet saw tagged.
function commonness(sizeOf, nouns) {
  return (x, y) => sizeOf(x) - sizeOf(y) || (nouns.get(y) || 0) - (nouns.get(x) || 0) ||
    (x < y ? -1 : 1);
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
  const everyday = readList(path.join(__dirname, 'everyday_en.txt'));

  const size = new Map();
  const scowl = [];
  for (const s of SIZES) {
    const words = fs.readFileSync(path.join(SCOWL, `english-words.${s}`), 'latin1')
      .split('\n').filter((w) => /^[a-z]{3,}$/.test(w));
    for (const w of words) if (!size.has(w)) size.set(w, s);
    scowl.push(...words);
  }
  const sizeOf = (w) => size.get(w) || 100;
  const byCommonness = commonness(sizeOf, nouns);

  const fits = (w) => /^[a-z]{3,}$/.test(w) && w.length <= MAX_LENGTH && !exclude.has(w);
  const taken = [...everyday].filter((w) => fits(w) && nouns.has(w));
  const refused = [...everyday].filter((w) => !taken.includes(w));
  if (refused.length) console.warn(`everyday_en.txt: not taken: ${refused.join(' ')}`);

  const seen = new Set(taken);
  const rest = [];
  for (const w of scowl) {
    if (seen.has(w) || !fits(w) || plurals.has(w) || singularOf(w, nouns)) continue;
    if (isGerund(w, others[0])) continue;
    const n = nouns.get(w);
    if (!n || others.some((idx) => (idx.get(w) || 0) > n)) continue;
    seen.add(w);
    rest.push(w);
  }
  rest.sort(byCommonness);

  const words = taken.slice();
  let abstract = words.filter((w) => ABSTRACT.test(w)).length;
  for (const w of rest) {
    if (words.length >= COUNT) break;
    if (ABSTRACT.test(w) && abstract + 1 > ABSTRACT_SHARE * COUNT) continue;
    abstract += ABSTRACT.test(w) ? 1 : 0;
    words.push(w);
  }
  if (abstract > ABSTRACT_SHARE * words.length) throw new Error(`too many abstract nouns: ${abstract}`);

  // Shuffled, then the most common words moved to the front.
  const best = new Set(words.slice().sort(byCommonness).slice(0, Math.ceil(words.length / 4)));
  const mixed = shuffled(words, SEED);
  const front = mixed.filter((w) => best.has(w)).slice(0, FIRST_LINES);
  const inFront = new Set(front);
  const ordered = [...front, ...mixed.filter((w) => !inFront.has(w))];
  fs.mkdirSync(outDir, { recursive: true });
  writeList(path.join(outDir, '99.dic'), ordered.map((w) => w.toUpperCase()));
  console.log(`99.dic: ${words.length}`);
}

main();
