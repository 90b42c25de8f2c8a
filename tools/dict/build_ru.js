'use strict';
// Builds the Russian word lists DIC/3.dic .. DIC/15.dic and DIC/98.dic.
//
// Candidates are the lower-case noun stems of hunspell-ru; each must parse
// (az, OpenCorpora's dictionary) as a noun in the nominative singular that is
// its own lemma and carries no mark of a name, an abbreviation, slang,
// an obscenity, an archaism or an informal word. The parse also gives the
// spelling with ё. Candidates are ranked by how often their forms occur in
// two Russian texts (the translations of an English-Russian dictionary and a
// collection of sayings and jokes) and by whether a small, hand-curated
// machine-translation lexicon knows them; the hand-written exclusion list then
// drops what slipped through.
//
// Usage: node build_ru.js OUT_DIR [FEATURES.tsv]
// Environment: APERTIUM_NOUNS (lemma list made by make_dicts.sh).

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const Az = require('az');
const { shuffled, writeList, readList } = require('./common');

const HUNSPELL = '/usr/share/hunspell/ru_RU.dic';
const MUELLER = '/usr/share/dictd/mueller7.dict.dz';
const FORTUNES = '/usr/share/games/fortunes/ru';
const THESAURUS = '/usr/share/mythes/th_ru_RU_v2.dat';

// hunspell-ru's suffix classes that inflect nouns; stems without a flag are
// indeclinable words (кафе, пальто) and irregular ones (время).
const NOUN_FLAGS = new Set(['', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'N', 'O']);
// OpenCorpora marks that rule a word out of a game for everyone.
const BAD_MARKS = ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init',
  'Arch', 'Slng', 'Obsc', 'Infr', 'Dist', 'Erro', 'Pltm'];

const outDir = process.argv[2];
const featuresOut = process.argv[3];
if (!outDir) {
  console.error('usage: node build_ru.js OUT_DIR [FEATURES.tsv]');
  process.exit(64);
}

const foldYo = (w) => w.replace(/ё/g, 'е');

function hunspellStems() {
  const stems = new Set();
  const lines = fs.readFileSync(HUNSPELL, 'utf8').split('\n').slice(1);
  for (const line of lines) {
    const [stem, flags = ''] = line.trim().split('/');
    if (!/^[а-яё]+$/.test(stem) || stem.length < 3) continue;
    if (NOUN_FLAGS.has(flags)) stems.add(stem);
  }
  return stems;
}

// The noun reading of a stem as the game would show it (with ё), or null.
function nounLemma(stem) {
  for (const p of Az.Morph(stem, { typos: 0, stutter: 0 })) {
    if (p.parser !== 'Dictionary') continue;
    const t = p.tag;
    if (t.POST !== 'NOUN' || !t.sing || !t.nomn) continue;
    if (BAD_MARKS.some((m) => t[m])) continue;
    if (p.normalize().word !== p.word) continue;
    return p.word;
  }
  return null;
}

function countWords(text, counts) {
  // Shorter tokens are mostly abbreviations ("т.", "см.") that the
  // morphology would take for nouns.
  for (const m of text.toLowerCase().matchAll(/[а-яё]{3,}/g)) {
    counts.set(m[0], (counts.get(m[0]) || 0) + 1);
  }
}

function fortunesText() {
  // The .u8 files are copies of the plain ones.
  return fs.readdirSync(FORTUNES)
    .filter((f) => !f.endsWith('.dat') && !f.endsWith('.u8'))
    .sort()
    .map((f) => fs.readFileSync(path.join(FORTUNES, f), 'utf8'))
    .join('\n');
}

// How often each noun lemma occurs: a form shared by several readings
// counts towards each in proportion to its dictionary likelihood.
function lemmaCounts(text) {
  const forms = new Map();
  countWords(text, forms);
  const lemmas = new Map();
  for (const [form, n] of forms) {
    for (const p of Az.Morph(form, { typos: 0, stutter: 0 })) {
      if (p.parser !== 'Dictionary' || p.tag.POST !== 'NOUN') continue;
      const lemma = foldYo(p.normalize().word);
      lemmas.set(lemma, (lemmas.get(lemma) || 0) + n * (p.score || 0));
    }
  }
  return lemmas;
}

function apertiumNouns() {
  const file = process.env.APERTIUM_NOUNS;
  if (!file) return new Set();
  return new Set(fs.readFileSync(file, 'utf8').split('\n').filter(Boolean).map(foldYo));
}

function rank(words, include) {
  // The dictionary's usage labels ("_разг.", "_мор.") are not its text.
  const mueller = lemmaCounts(zlib.gunzipSync(fs.readFileSync(MUELLER)).toString('utf8')
    .replace(/_[а-яё]+\.?/gi, ' '));
  const fortunes = lemmaCounts(fortunesText());
  const thesaurusText = fs.readFileSync(THESAURUS, 'utf8');
  const thesaurus = lemmaCounts(thesaurusText);
  const headwords = new Set(thesaurusText.split('\n')
    .filter((l) => /^[а-яё]+\|\d+$/.test(l)).map((l) => foldYo(l.split('|')[0])));
  const apertium = apertiumNouns();
  return words.map((w) => {
    const k = foldYo(w);
    const m = mueller.get(k) || 0;
    const f = fortunes.get(k) || 0;
    const t = thesaurus.get(k) || 0;
    const a = apertium.has(k) ? 1 : 0;
    const h = headwords.has(k) ? 1 : 0;
    // Nouns of drawn-out actions (выкалывание) are rarely what a player
    // thinks of, however often the texts use them.
    const drawnOut = /[ыи]вание$/.test(w) ? 1 : 0;
    const lifted = include.has(w) ? 100 : 0;
    const score = lifted - drawnOut + Math.log1p(f) + 0.7 * Math.log1p(m) + 0.7 * Math.log1p(t) + 2 * a + 1.5 * h;
    return { w, m, f, t, a, h, score, base: score - lifted };
  }).sort((x, y) => y.score - x.score || (x.w < y.w ? -1 : 1));
}

// How many of the best words each file takes, and the least score a word
// needs; the short and the long files take every good word there is.
const QUOTA = {
  3: [400, 0], 4: [600, 0], 5: [750, 0], 6: [750, 0], 7: [750, 0],
  8: [650, 0], 9: [550, 0], 10: [480, 0], 11: [440, 0],
  12: [300, 3.5], 13: [250, 3.5], 14: [200, 3.0], 15: [200, 3.0],
};
const MIXED_COUNT = 2000;
const SEED = 20261215;

function main() {
  const exclude = readList(path.join(__dirname, 'exclude_ru.txt'));
  const lemmas = new Set();
  for (const stem of hunspellStems()) {
    const w = nounLemma(stem);
    if (w && !exclude.has(w) && !exclude.has(foldYo(w))) lemmas.add(w);
  }
  const include = readList(path.join(__dirname, 'include_ru.txt'));
  const ranked = rank([...lemmas], include);
  const missing = [...include].filter((w) => !lemmas.has(w));
  if (missing.length) console.warn(`include_ru.txt: not a candidate: ${missing.join(' ')}`);
  if (featuresOut) {
    fs.writeFileSync(featuresOut, ranked.map((r) =>
      [r.w, r.w.length, r.score.toFixed(2), r.f.toFixed(1), r.m.toFixed(1), r.t.toFixed(1), r.a, r.h].join('\t')).join('\n') + '\n');
  }

  fs.mkdirSync(outDir, { recursive: true });
  const chosen = [];
  for (const [len, [count, least]] of Object.entries(QUOTA)) {
    const n = Number(len);
    const fits = (r) => (n === 15 ? r.w.length >= 15 : r.w.length === n) && r.score >= least;
    const words = ranked.filter(fits).slice(0, count);
    chosen.push(...words);
    writeList(path.join(outDir, `${n}.dic`), shuffled(words.map((r) => r.w.toUpperCase()), SEED + n));
    console.log(`${n}.dic: ${words.length}`);
  }
  // The mixed list: the best-known words of every length but the shortest.
  const mixed = chosen.filter((r) => r.w.length >= 4)
    .sort((x, y) => y.base - x.base || (x.w < y.w ? -1 : 1))
    .slice(0, MIXED_COUNT);
  writeList(path.join(outDir, '98.dic'), shuffled(mixed.map((r) => r.w.toUpperCase()), SEED + 98));
  console.log(`98.dic: ${mixed.length}`);
}

Az.Morph.init(path.join(path.dirname(require.resolve('az/package.json')), 'dicts'), main);
