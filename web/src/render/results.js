// The Results section: a round to choose, and a radio group per pair of it, named by the
// pair's line. A round shown as it stands is kept, so that entering a result rebuilds
// nothing and the focus stays on the radio.
import {byId, cell, whenIdle} from '../dom.js';
import {count, resultsCount} from '../words.js';
import {EAGER_MATCHES} from './rounds.js';

// Each radio's result, and its name but the players'.
const RESULTS = [['host', ' won'], ['draw', 'Draw'], ['guest', ' won']];
// The groups of the pairs in view come with the round, the others in chunks while the
// browser is idle: the round shows first, and the page answers in between.
const RESULTS_AT_ONCE = 20;
const RESULTS_CHUNK = 250;

const resultsSection = byId('results-section');
const resultsRound = byId('results-round');
const resultList = byId('results');
const showResults = byId('show-results');

// The round whose results are shown: the chosen one (`choice`, a number from 1, null for
// the latest) while there is such a round, else the latest.
export function resultsNumber(tourney, choice) {
    return choice !== null && choice < tourney.rounds.length ? choice : tourney.rounds.length;
}

// A pair's item: its line and a radio group named by it. Each is a copy of one built item,
// which takes the browser a fraction of building it anew.
let resultItem = null;
function resultGroup(line, pair, name, k) {
    if (!resultItem) {
        const group = cell('div', '', 'choices');
        group.setAttribute('role', 'radiogroup');
        group.append(...RESULTS.map(([value, label]) => {
            const choice = document.createElement('label');
            const radio = document.createElement('input');
            radio.type = 'radio';
            radio.value = value;
            choice.append(radio, label);
            return choice;
        }));
        resultItem = document.createElement('li');
        resultItem.append(cell('span', '', 'pair-line'), group);
    }
    const item = resultItem.cloneNode(true);
    item.firstChild.textContent = line;
    item.lastChild.setAttribute('aria-label', line);
    const [host, , guest] = item.lastChild.children;
    host.lastChild.data = pair.host + host.lastChild.data;
    guest.lastChild.data = pair.guest + guest.lastChild.data;
    for (const {firstChild: radio} of item.lastChild.children) {
        radio.name = name;
        radio.checked = pair.result === radio.value;
        radio.dataset.pair = String(k);
    }
    return item;
}

// What the list shows: {id and number of the round, whether its groups are built}; null
// when nothing.
let shown = null;
let build = null;

function buildResults(round, number) {
    const thisBuild = {};
    build = thisBuild;
    shown = {id: round.id, number, built: true};
    resultList.dataset.round = String(number);
    const lines = round.text.split('\n');
    const groups = (from, size) => round.parsed.pairs.slice(from, from + size)
        .map((pair, k) => resultGroup(lines[from + k], pair, `result-${number}-${from + k}`, from + k));
    const more = (from) => {
        if (build !== thisBuild) {
            return;
        }
        if (from >= round.parsed.pairs.length) {
            resultList.removeAttribute('aria-busy');
            return;
        }
        // Each chunk as big as the list so far: a frame costs the browser time for every
        // group already in the list.
        const size = Math.max(from, RESULTS_CHUNK);
        resultList.append(...groups(from, size));
        whenIdle(() => more(from + size));
    };
    resultList.replaceChildren(...groups(0, RESULTS_AT_ONCE));
    if (round.parsed.pairs.length > RESULTS_AT_ONCE) {
        resultList.setAttribute('aria-busy', 'true');
    }
    whenIdle(() => more(RESULTS_AT_ONCE));
    showResults.hidden = true;
}

// The groups as the results stand, built again even where shown already.
export function forgetResults() {
    shown = null;
}

// `view.resultsChoice`: the round chosen; `view.resultsWanted`: the id of a big round
// whose groups the organiser asked for.
export function renderResults(tourney, view) {
    const {rounds} = tourney;
    resultsSection.hidden = rounds.length === 0;
    const number = resultsNumber(tourney, view.resultsChoice);
    const options = resultsRound.options;
    rounds.forEach((round, k) => {
        const text = `Round ${k + 1} (${resultsCount(round)})`;
        if (!options[k]) {
            resultsRound.append(cell('option', text));
            options[k].value = String(k + 1);
        } else if (options[k].textContent !== text) {
            options[k].textContent = text;
        }
        options[k].selected = k + 1 === number;
    });
    while (options.length > rounds.length) {
        options[options.length - 1].remove();
    }
    const round = rounds[number - 1];
    const wanted = round && (round.parsed.pairs.length <= EAGER_MATCHES || view.resultsWanted === round.id);
    if (shown && round && shown.id === round.id && shown.number === number && (shown.built || !wanted)) {
        return;
    }
    if (wanted) {
        buildResults(round, number);
        return;
    }
    build = null;
    shown = round ? {id: round.id, number, built: false} : null;
    resultList.removeAttribute('aria-busy');
    resultList.replaceChildren();
    if (!round) {
        return;
    }
    showResults.hidden = false;
    showResults.textContent = `Enter the results of round ${number} (${count(round.parsed.pairs.length, 'match', 'matches')})`;
}

// Reads the result chosen by `radio`: {number (the round's), pair, result}.
export function chosenResult(radio) {
    return {number: Number(resultList.dataset.round), pair: Number(radio.dataset.pair), result: radio.value};
}
