'use strict';
// Builds the Russian word lists DIC/3.dic .. DIC/15.dic and DIC/98.dic.
//
// Two kinds of words go in. The everyday nouns of everyday_ru.txt, written by
// hand by theme, go into the list of their length whenever the morphology
// (az, OpenCorpora's dictionary) or hunspell-ru confirms them as nouns. The
// rest of each list is filled from the lower-case noun stems of hunspell-ru
// that parse as a noun in the nominative singular, are their own lemma and
// carry no mark of a name, an abbreviation, slang, an obscenity, an archaism
// or an informal word; they are ranked by how often their forms occur in
// three Russian texts and by how easily a player pictures them. No
// four-letter ending may take more than a set share of a list, and in the
// long lists -ость, -ние and -ство together take at most two fifths, from
// the hand-written lists only, so they are no suffix drills. The
// hand-written exclusion list drops what slipped through.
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

// hunspell-ru's suffix classes that inflect nouns. A stem may carry verb or
// adjective classes beside them (печь, запах); a stem without any class is an
// indeclinable word (кафе, пальто) or an irregular one (время).
const NOUN_FLAGS = new Set(['E', 'F', 'G', 'H', 'I', 'J', 'K', 'N', 'O']);
// OpenCorpora marks that rule a word out of a game for everyone.
const BAD_MARKS = ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init',
  'Arch', 'Slng', 'Obsc', 'Infr', 'Dist', 'Erro', 'Pltm'];
// A hand-picked everyday word may be colloquial (мультик) or exist only in
// the plural (ножницы).
const EVERYDAY_MARKS_ALLOWED = new Set(['Infr', 'Pltm']);

// The masked word is shown in one line that holds 17 letters.
const MAX_LENGTH = 17;

const outDir = process.argv[2];
const featuresOut = process.argv[3];
if (!outDir) {
  console.error('usage: node build_ru.js OUT_DIR [FEATURES.tsv]');
  process.exit(64);
}

const foldYo = (w) => w.replace(/ё/g, 'е');

// Stem -> whether hunspell-ru inflects it as a noun (false: no suffix class).
function hunspellStems() {
  const stems = new Map();
  const lines = fs.readFileSync(HUNSPELL, 'utf8').split('\n').slice(1);
  for (const line of lines) {
    const [stem, flags = ''] = line.trim().split('/');
    if (!/^[а-яё]+$/.test(stem) || stem.length < 3) continue;
    const noun = [...flags].some((f) => NOUN_FLAGS.has(f));
    if (flags === '' || noun) stems.set(stem, stems.get(stem) || noun);
  }
  return stems;
}

function dictionaryParses(word) {
  return Az.Morph(word, { typos: 0, stutter: 0 }).filter((p) => p.parser === 'Dictionary');
}

// The noun reading of a word as the game shows it (with ё), or null.
// `allowed` names the marks that do not disqualify it.
function nounReading(word, allowed) {
  for (const p of dictionaryParses(word)) {
    const t = p.tag;
    if (t.POST !== 'NOUN' || !t.nomn) continue;
    if (!(t.sing || (t.Pltm && t.plur && allowed.has('Pltm')))) continue;
    if (BAD_MARKS.some((m) => t[m] && !allowed.has(m))) continue;
    if (p.normalize().word !== p.word) continue;
    return { word: p.word, anim: Boolean(t.anim), score: p.score || 0 };
  }
  return null;
}

// az does not know every ё: it reads вертолётчик only as вертолетчик. When
// hunspell-ru inflects the spelling with ё as a noun and the spelling without
// it parses, the word keeps its ё. (A stem without a suffix class may be a
// verb form, берёг beside берег, so it gets no such help.)
function nounLemma(word, allowed = new Set(), yoHelp = false) {
  const r = nounReading(word, allowed);
  if (r || !yoHelp || !word.includes('ё')) return r;
  const folded = nounReading(foldYo(word), allowed);
  return folded && folded.word === foldYo(word) ? { ...folded, word, yoRestored: true } : null;
}

// A hand-picked everyday word: a noun for az, or a noun stem of hunspell-ru
// where az's dictionary falls short (it takes месяц for an abbreviation).
function everydayNoun(word, stems) {
  if (!/^[а-яё]+$/.test(word) || word.length > MAX_LENGTH) return null;
  const r = nounLemma(word, EVERYDAY_MARKS_ALLOWED, true);
  if (r && r.word === word) return r;
  return stems.has(word) ? { word, anim: false, score: 0 } : null;
}

// A substantivised adjective (красный, левый) that az rates at least as
// likely an adjective is not a noun a player would think of.
function mostlyAdjective(word, noun) {
  return dictionaryParses(word).some((p) =>
    p.tag.POST === 'ADJF' && p.word === word && (p.score || 0) >= noun.score);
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
    for (const p of dictionaryParses(form)) {
      if (p.tag.POST !== 'NOUN') continue;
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

// Endings of nouns of states, qualities and drawn-out actions: a player
// rarely thinks of them, and a list full of them gives its words away.
const ABSTRACT = /(ость|ние|тие|ство|ствие)$/;
const BOOKISH = /(изм|ция|ие)$/;

function rank(candidates, include, everyday) {
  // The dictionary's usage labels ("_разг.", "_мор.") are not its text.
  const mueller = lemmaCounts(zlib.gunzipSync(fs.readFileSync(MUELLER)).toString('utf8')
    .replace(/_[а-яё]+\.?/gi, ' '));
  const fortunes = lemmaCounts(fortunesText());
  const thesaurusText = fs.readFileSync(THESAURUS, 'utf8');
  const thesaurus = lemmaCounts(thesaurusText);
  const headwords = new Set(thesaurusText.split('\n')
    .filter((l) => /^[а-яё]+\|\d+$/.test(l)).map((l) => foldYo(l.split('|')[0])));
  const apertium = apertiumNouns();
  return candidates.map(({ word: w, anim }) => {
    const k = foldYo(w);
    const m = mueller.get(k) || 0;
    const f = fortunes.get(k) || 0;
    const t = thesaurus.get(k) || 0;
    const a = apertium.has(k) ? 1 : 0;
    const h = headwords.has(k) ? 1 : 0;
    const e = everyday.has(w) ? 1 : 0;
    // Nouns of drawn-out actions (выкалывание) are rarely what a player
    // thinks of, however often the texts use them.
    const drawnOut = /[ыи]вание$/.test(w) ? 1 : 0;
    const picture = (anim ? 0.5 : 0) - (ABSTRACT.test(w) ? 1.5 : BOOKISH.test(w) ? 0.7 : 0) - drawnOut;
    const base = Math.log1p(f) + 0.7 * Math.log1p(m) + 0.7 * Math.log1p(t) + 2 * a + 1.5 * h;
    const lifted = include.has(w) ? 100 : 0;
    const score = base + picture + lifted;
    return { w, m, f, t, a, h, e, i: include.has(w) ? 1 : 0, anim, score, base };
  }).sort((x, y) => y.e - x.e || y.score - x.score || (x.w < y.w ? -1 : 1));
}

// For every list: how many words it takes at least (more when the everyday
// list has more of that length), the least score a word from the ranking
// needs, the largest share of the list one four-letter ending may take, and
// the largest share the endings -ость, -ние and -ство may take together.
// 15.dic holds the words of 15 to 17 letters.
const LISTS = {
  3: [0, 0, 1, 1], 4: [700, 0, 0.2, 1], 5: [950, 0, 0.2, 1], 6: [950, 0, 0.2, 1],
  7: [950, 0, 0.2, 1], 8: [800, 0, 0.2, 1], 9: [600, 0, 0.2, 1], 10: [500, 0, 0.2, 1],
  11: [450, 0, 0.2, 1], 12: [400, 2.5, 0.3, 0.4], 13: [400, 2.5, 0.3, 0.4],
  14: [400, 2.5, 0.3, 0.4], 15: [400, 2.5, 0.3, 0.4],
};
// Once О-С-Т-Ь shows in the mask of a long word, the rest comes free.
const SUFFIX_FAMILY = /(ость|ние|ство)$/;
// From this length up the texts' commonest words of the suffix family are
// bookish (пренебрежение, осведомлённость): the family comes only from the
// hand-written lists.
const HAND_FAMILY_FROM = 12;
const MIXED_COUNT = 2000;
// The first game of a list takes line 15, the next ones the lines after it:
// these first lines hold the best-known everyday words.
const FIRST_LINES = 40;
const SEED = 20261215;

const ending = (w) => w.slice(-4);

// Takes words in rank order up to `count`, no ending over its share of the
// list and the suffix family not over its own; when the pool runs out first,
// the shares hold for the shorter list.
function pick(ranked, count, share, familyShare) {
  for (;;) {
    const cap = Math.max(1, Math.floor(count * share));
    const familyCap = Math.floor(count * familyShare);
    const perEnding = new Map();
    let family = 0;
    const out = [];
    for (const r of ranked) {
      if (out.length >= count) break;
      const e = ending(r.w);
      const n = perEnding.get(e) || 0;
      if (r.w.length >= 4 && n >= cap) continue;
      const inFamily = SUFFIX_FAMILY.test(r.w);
      if (inFamily && family >= familyCap) continue;
      perEnding.set(e, n + 1);
      family += inFamily ? 1 : 0;
      out.push(r);
    }
    if (out.length === count) return out;
    count = out.length;
  }
}

// Shuffled, then the well-known everyday words moved to the front.
function ordered(words, seed) {
  const mixed = shuffled(words, seed);
  const best = new Set(words.filter((r) => r.e).sort((x, y) => y.base - x.base)
    .slice(0, Math.max(FIRST_LINES, Math.ceil(words.length / 4))).map((r) => r.w));
  const front = mixed.filter((r) => best.has(r.w)).slice(0, FIRST_LINES);
  const inFront = new Set(front.map((r) => r.w));
  return [...front, ...mixed.filter((r) => !inFront.has(r.w))].map((r) => r.w.toUpperCase());
}

// One spelling per word: Е and Ё are one letter to many players. The
// everyday list decides; else the spelling with ё, which hunspell-ru gives
// where az's dictionary lacks it. Where az knows both spellings they are
// two words (небо, нёбо): those are reported, and the exclusion list drops
// the rarer one.
function oneSpelling(words, everyday) {
  const byFold = new Map();
  for (const r of words) {
    const k = foldYo(r.word);
    if (!byFold.has(k)) byFold.set(k, []);
    byFold.get(k).push(r);
  }
  const yo = (w) => (w.match(/ё/g) || []).length;
  const out = [];
  const twoWords = [];
  for (const group of byFold.values()) {
    if (group.length > 1) {
      group.sort((x, y) => everyday.has(y.word) - everyday.has(x.word) || yo(y.word) - yo(x.word) ||
        (x.word < y.word ? -1 : 1));
      if (!everyday.has(group[0].word) && !group.some((r) => r.yoRestored)) {
        twoWords.push(group.map((r) => r.word).join('/'));
      }
    }
    out.push(group[0]);
  }
  if (twoWords.length) console.warn(`two words but one spelling, the first kept: ${twoWords.join(' ')}`);
  return out;
}

function main() {
  const exclude = readList(path.join(__dirname, 'exclude_ru.txt'));
  const include = readList(path.join(__dirname, 'include_ru.txt'));
  const everyday = readList(path.join(__dirname, 'everyday_ru.txt'));

  const stems = hunspellStems();
  const found = new Map();
  const refused = [];
  for (const w of everyday) {
    const r = exclude.has(w) ? null : everydayNoun(w, stems);
    if (r) found.set(w, r);
    else refused.push(w);
  }
  if (refused.length) console.warn(`everyday_ru.txt: not taken: ${refused.join(' ')}`);
  for (const [stem, noun] of stems) {
    const r = nounLemma(stem, new Set(), noun);
    if (!r || found.has(r.word) || exclude.has(r.word) || r.word.length > MAX_LENGTH) continue;
    if (mostlyAdjective(r.word, r)) continue;
    found.set(r.word, r);
  }
  const candidates = oneSpelling([...found.values()], everyday);
  const missing = [...include].filter((w) => !found.has(w));
  if (missing.length) console.warn(`include_ru.txt: not a candidate: ${missing.join(' ')}`);

  const ranked = rank(candidates, include, everyday);
  if (featuresOut) {
    fs.writeFileSync(featuresOut, ranked.map((r) =>
      [r.w, r.w.length, r.score.toFixed(2), r.f.toFixed(1), r.m.toFixed(1), r.t.toFixed(1),
        r.a, r.h, r.e, r.anim ? 1 : 0, r.base.toFixed(2)].join('\t')).join('\n') + '\n');
  }

  fs.mkdirSync(outDir, { recursive: true });
  const chosen = [];
  for (const [len, [least, floor, share, familyShare]] of Object.entries(LISTS)) {
    const n = Number(len);
    const handOnly = (r) => n >= HAND_FAMILY_FROM && SUFFIX_FAMILY.test(r.w);
    const fits = (r) => (n === 15 ? r.w.length >= 15 : r.w.length === n) &&
      (r.e || (handOnly(r) ? r.i : r.score >= floor));
    const pool = ranked.filter(fits);
    // The three-letter list takes every candidate the exclusion list leaves.
    const count = n === 3 ? pool.length : Math.max(least, pool.filter((r) => r.e).length);
    const words = pick(pool, count, share, familyShare);
    chosen.push(...words);
    writeList(path.join(outDir, `${n}.dic`), ordered(words, SEED + n));
    console.log(`${n}.dic: ${words.length}`);
  }
  // The mixed list: the best-known everyday words of every length but the shortest.
  const mixed = chosen.filter((r) => r.w.length >= 4)
    .sort((x, y) => y.e - x.e || y.base - x.base || (x.w < y.w ? -1 : 1))
    .slice(0, MIXED_COUNT);
  writeList(path.join(outDir, '98.dic'), ordered(mixed, SEED + 98));
  console.log(`98.dic: ${mixed.length}`);
}

Az.Morph.init(path.join(path.dirname(require.resolve('az/package.json')), 'dicts'), main);
