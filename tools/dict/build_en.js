'use strict';
// Builds DIC/99.dic: English nouns a Russian schoolchild meets in the first
// four years of English, letters A..Z only, British spelling.
//
// The list is everyday_en.txt, written by hand by theme. The build refuses the
// list rather than let a slip through: every word must be A..Z, of a length
// the game plays, a noun in WordNet (a noun used only in the plural, such as
// trousers, in that form), not in exclude_en.txt, and not an American spelling
// (one that SCOWL lists only among its American words: color, center). SCOWL's
// size classes and WordNet's tagged senses rank the words for the first lines.
//
// Usage: node build_en.js OUT_DIR

const fs = require('fs');
const path = require('path');
const { shuffled, writeList, readList } = require('./common');

const SCOWL = '/usr/share/dict/scowl';
const WORDNET = '/usr/share/wordnet';
const SIZES = [10, 20, 35, 40, 50, 55, 60, 70, 80, 95];
const SEED = 20261299;
// Enough words for years of games, few enough that a pupil knows them.
const MIN_COUNT = 600;
const MAX_COUNT = 1200;
// Nouns of abstractions give themselves away by their ending and are not what
// a learner knows first: at most this share of the list ends so.
const ABSTRACT = /(tion|ment|ity|ness|ance)$/;
const ABSTRACT_SHARE = 0.1;
// The masked word is shown in one line that holds 17 letters.
const MIN_LENGTH = 3;
const MAX_LENGTH = 17;
// The first game takes line 15 and the next ones the lines after it: these
// first lines hold the most common words.
const FIRST_LINES = 40;

// lemma -> number of its senses seen in WordNet's tagged texts.
function wordnetNouns() {
  const index = new Map();
  for (const line of fs.readFileSync(path.join(WORDNET, 'index.noun'), 'utf8').split('\n')) {
    if (!line || line.startsWith(' ')) continue;
    const f = line.split(' ');
    const pointers = Number(f[3]);
    index.set(f[0], Number(f[5 + pointers]));
  }
  return index;
}

// word -> smallest SCOWL size class that holds it, over the given kinds of list
// (names such as Monday are in the "upper" lists).
function scowlSizes(kinds) {
  const size = new Map();
  for (const s of SIZES) {
    for (const kind of kinds) {
      const file = path.join(SCOWL, `${kind}.${s}`);
      if (!fs.existsSync(file)) continue;
      for (const raw of fs.readFileSync(file, 'latin1').split('\n')) {
        const w = raw.toLowerCase();
        if (/^[a-z]+$/.test(w) && !size.has(w)) size.set(w, s);
      }
    }
  }
  return size;
}

// Nouns used only in the plural: WordNet lists some under their singular.
function isPluralOnlyNoun(word, nouns) {
  return word.endsWith('s') && nouns.has(word.slice(0, -1));
}

function refusal(word, nouns, exclude, americanOnly) {
  if (!/^[a-z]+$/.test(word)) return 'not A..Z';
  if (word.length < MIN_LENGTH || word.length > MAX_LENGTH) return 'length';
  if (exclude.has(word)) return 'in exclude_en.txt';
  if (americanOnly(word)) return 'American spelling';
  if (!nouns.has(word) && !isPluralOnlyNoun(word, nouns)) return 'not a noun in WordNet';
  return null;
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
  const nouns = wordnetNouns();
  const exclude = readList(path.join(__dirname, 'exclude_en.txt'));
  const everyday = readList(path.join(__dirname, 'everyday_en.txt'));
  const common = scowlSizes(['english-words', 'british-words', 'english-upper', 'british-upper']);
  const american = scowlSizes(['american-words']);
  const americanOnly = (w) => american.has(w) && !common.has(w);

  const words = [...everyday];
  const refused = words.map((w) => [w, refusal(w, nouns, exclude, americanOnly)]).filter(([, why]) => why);
  if (refused.length)
    throw new Error(`everyday_en.txt: ${refused.map(([w, why]) => `${w} (${why})`).join(', ')}`);
  if (words.length < MIN_COUNT || words.length > MAX_COUNT)
    throw new Error(`everyday_en.txt holds ${words.length} words, not ${MIN_COUNT}..${MAX_COUNT}`);
  const abstract = words.filter((w) => ABSTRACT.test(w)).length;
  if (abstract > ABSTRACT_SHARE * words.length) throw new Error(`too many abstract nouns: ${abstract}`);

  // Shuffled, then the most common words moved to the front.
  const byCommonness = commonness((w) => common.get(w) || 100, nouns);
  const best = new Set(words.slice().sort(byCommonness).slice(0, Math.ceil(words.length / 4)));
  const mixed = shuffled(words.slice().sort(), SEED);
  const front = mixed.filter((w) => best.has(w)).slice(0, FIRST_LINES);
  const inFront = new Set(front);
  const ordered = [...front, ...mixed.filter((w) => !inFront.has(w))];
  fs.mkdirSync(outDir, { recursive: true });
  writeList(path.join(outDir, '99.dic'), ordered.map((w) => w.toUpperCase()));
  console.log(`99.dic: ${words.length}`);
}

main();
