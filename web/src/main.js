// The page's behaviour: the organiser's actions on the tourney. Each action reads what it
// needs, asks the engine (engine.js), makes the changed tourney (tourney.js) and hands it
// to the store (store.js), which keeps it and calls `update`, the one place the page is
// drawn from the tourney and its view (render/page.js).
import {confirmInPage, download, platformText} from './dialog.js';
import {byId, timed} from './dom.js';
import * as engine from './engine.js';
import {freshView, render} from './render/page.js';
import {buildRoundSheet, clearRoundSheet} from './render/print.js';
import {chosenOption, renameNames, typedSeed} from './render/entry.js';
import {chosenResult, forgetResults, resultsNumber} from './render/results.js';
import {renderRosterNote} from './render/round.js';
import {buildAllLists} from './render/rounds.js';
import {SLOW_ROSTER, buildStandings, playsBox, standingsCut} from './render/standings.js';
import {createStore} from './store.js';
import * as words from './words.js';
import {
    emptyTourney, latest, makeRound, withDrawn, withName, withOpened, withPlayers, withRedone, withRenamed,
    withOptions, withResults, withSittingOut, withoutLatest,
} from './tourney.js';

const view = freshView();
const onToggle = (id) => {
    view.folds.set(id, !view.folds.get(id));
    update();
};
const update = (settled = true) => render(store.current(), view, {onToggle, settled});

// What the status line says next; the next update shows it.
function setMessage(...lines) {
    view.message = lines.filter((line) => line).join('\n');
    ++view.said;
}

function say(...lines) {
    setMessage(...lines);
    update();
}

const store = createStore({
    textOf: (json) => (engine.loaded ? engine.convert(engine.loaded, json, engine.contract.formats.text) : ''),
    changed: () => {
        clearTimeout(rosterCheck);
        rosterCheck = 0;
        update();
    },
    followed: () => say(words.CHANGED_ELSEWHERE),
    refused: (missing) => say(view.message, missing ? words.refusedText(missing) : '', words.STORAGE_REFUSED),
    timed,
});

async function engineOrSay() {
    try {
        return await engine.started();
    } catch (error) {
        say(words.NO_ENGINE + String(error && error.message ? error.message : error));
        return null;
    }
}

// The catalogue's request to draw first, which the engine's contract carries.
async function sayGenerateFirst() {
    if (await engineOrSay()) {
        say(engine.contract.generateFirst);
    }
}

const freshSeed = () => crypto.getRandomValues(new Uint32Array(1))[0];

// The typed seed, a fresh one when the box is empty, or null when it holds no seed.
function chosenSeed() {
    const {typed, badInput} = typedSeed();
    if (typed === '' && !badInput) {
        return freshSeed();
    }
    if (!/^[0-9]+$/.test(typed) || Number(typed) > engine.contract.maxSeed) {
        return null;
    }
    return Number(typed);
}

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

// One change at a time: a click while one runs does nothing.
const drawButtons = [byId('generate'), byId('next-round')];
let busy = false;
async function exclusive(run) {
    if (busy) {
        return;
    }
    busy = true;
    drawButtons.forEach((button) => button.setAttribute('aria-disabled', 'true'));
    try {
        await run();
    } finally {
        // Clicks that came while the engine ran are handled before the next frame.
        await nextFrame();
        drawButtons.forEach((button) => button.removeAttribute('aria-disabled'));
        busy = false;
    }
}

// A long draw first shows `label` on the button it came from.
async function working(button, label, run) {
    const shown = button.textContent;
    button.textContent = label;
    button.classList.add('working');
    say(label);
    try {
        // Painted before the engine holds the page.
        await nextFrame();
        return run();
    } finally {
        button.textContent = shown;
        button.classList.remove('working');
    }
}

// On a narrow screen the Pairings sit below the entry: after a draw the page scrolls to
// the draw buttons, so that the new round shows below them and the next action is in
// reach.
function showPairings() {
    if (matchMedia('(max-width: 47.99rem)').matches) {
        byId('next-round').closest('.actions').scrollIntoView({block: 'start'});
    }
}

// Draws round 1 (`next` false, or no rounds yet) or the round after the latest.
async function draw(next, button) {
    const module = await engineOrSay();
    if (!module) {
        return;
    }
    const seed = chosenSeed();
    if (seed === null) {
        say(words.badSeed(engine.contract.maxSeed));
        return;
    }
    const drawn = await store.change(async (tourney) => {
        const later = next && tourney.rounds.length > 0;
        const earlier = later ? tourney.rounds.map((round) => round.json) : [];
        const number = later ? tourney.rounds.length + 1 : 1;
        const run = () => timed('engine', () => engine.draw(module, tourney, earlier, seed, tourney.options));
        const result = tourney.players.length > SLOW_ROSTER ?
            await working(button, `Drawing round ${number}…`, run) : run();
        if (result.outcome !== engine.contract.outcomes.done) {
            say(result.message, result.warning, result.notice);
            return null;
        }
        if (!later && tourney.rounds.length > 0 &&
            !(await confirmInPage(`Start a new tourney? Round 1 replaces the ${words.roundsSoFar(tourney)} drawn so far.`,
                                  'Start over'))) {
            say('');
            return null;
        }
        const round = timed('read round', () => makeRound({
            seed, json: result.json, text: result.text, drawnFrom: tourney.players, how: {...tourney.options},
        }));
        const satOut = tourney.sittingOut;
        setMessage(words.roundSummary(round, number), satOut.length > 0 ? `Sitting out: ${satOut.join(', ')}.` : '',
                   result.warning, result.notice);
        view.resultsChoice = null;
        ++view.seedCleared;
        return withDrawn(tourney, round, later);
    });
    if (drawn) {
        showPairings();
    }
}

function undo() {
    return store.change(async (tourney) => {
        const round = latest(tourney);
        if (!round) {
            say('There is no round to undo.');
            return null;
        }
        // Redo brings the results back too, but only until the next draw: asked first.
        const results = round.parsed.pairs.filter((pair) => pair.result).length;
        const number = tourney.rounds.length;
        if (results > 0 &&
            !(await confirmInPage(`Undo round ${number}? Its ${words.count(results, 'result goes', 'results go')} with it.`,
                                  `Undo round ${number}`))) {
            return null;
        }
        const next = withoutLatest(tourney);
        setMessage(`Removed round ${tourney.rounds.length} (${words.seedWords(round)}). Redo brings it back.`,
                   next.rounds.length > 0 ? `Round ${next.rounds.length} is the latest.` : 'No rounds left.');
        return next;
    });
}

function redo() {
    return store.change((tourney) => {
        if (tourney.undone.length === 0) {
            say('There is no undone round to bring back.');
            return null;
        }
        const next = withRedone(tourney);
        setMessage(`Brought back round ${next.rounds.length}.`);
        return next;
    });
}

function newTourney() {
    return store.change(async () => {
        if (!(await confirmInPage('Start a new tourney? This clears the players and every round.', 'Clear everything'))) {
            return null;
        }
        setMessage('Started a new tourney.');
        ++view.seedCleared;
        return emptyTourney();
    });
}

async function enterResult(radio) {
    const module = await engineOrSay();
    if (!module) {
        return;
    }
    const {number, pair, result} = chosenResult(radio);
    await store.change((tourney) => {
        const round = tourney.rounds[number - 1];
        if (!round) {
            return null;
        }
        const set = engine.setResult(module, round.json, pair, result);
        if (set.error) {
            say(set.error);
            return null;
        }
        const next = withResults(tourney, number, set.json);
        setMessage(`Round ${number}: ${words.resultsCount(next.rounds[number - 1])} entered.`);
        return next;
    });
}

async function renamePlayer() {
    const module = await engineOrSay();
    const {from, to} = renameNames();
    if (!module) {
        return;
    }
    await store.change((tourney) => {
        const renamed = engine.rename(module, tourney, from, to);
        if (renamed.error) {
            say(`Cannot rename ${from || 'nobody'} to ${to || 'nothing'}: ${renamed.error}.`);
            return null;
        }
        const next = withRenamed(tourney, renamed, from, to);
        setMessage(`Renamed ${from} to ${to} in the list of players and in ${words.roundsSoFar(next)}.`);
        return next;
    });
}

// A tourney file replaces the tourney; a round file adds its round after the others, once
// the organiser agreed to what it repeats or breaks.
async function open(file) {
    const module = await engineOrSay();
    if (!module) {
        return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    await store.change(async (tourney) => {
        const read = engine.open(module, tourney, bytes);
        if (read.error) {
            say(`${file.name} holds no tourney or round that Vandrel can read: ${read.error}.`);
            return null;
        }
        if (read.tourney && tourney.rounds.length > 0 &&
            !(await confirmInPage(`Open ${file.name}? It replaces the ${words.roundsSoFar(tourney)} drawn so far.`, 'Open'))) {
            return null;
        }
        const doubts = [read.sameAs, read.warning].filter((doubt) => doubt).join('\n');
        if (!read.tourney && doubts &&
            !(await confirmInPage(`${file.name}: ${doubts}\nAdd it as round ${tourney.rounds.length + 1} all the same?`,
                                  'Add the round'))) {
            say(`Did not open ${file.name}.`);
            return null;
        }
        const next = withOpened(tourney, read);
        setMessage(read.tourney ? `Opened ${file.name}: a tourney of ${words.roundsSoFar(next)}.`
                                : `Opened ${file.name} as round ${next.rounds.length}.`, read.tourney ? '' : doubts);
        return next;
    });
}

// ---- Files and the clipboard -----------------------------------------------------------

// What a downloaded file's name starts with: the tourney's name without the characters
// that file systems refuse, or "vandrel".
function fileStem(tourney) {
    return tourney.info.name.replace(/[\\/:*?"<>|\u0000-\u001f]+/g, '-').trim() || 'vandrel';
}

async function copy() {
    const tourney = store.current();
    const round = latest(tourney);
    if (!round) {
        await sayGenerateFirst();
        return;
    }
    try {
        await navigator.clipboard.writeText(platformText(round.text));
        say(`Copied round ${tourney.rounds.length} to the clipboard.`);
    } catch {
        say(words.COPY_REFUSED);
    }
}

async function downloadRound(format) {
    const tourney = store.current();
    const round = latest(tourney);
    if (!round) {
        await sayGenerateFirst();
        return;
    }
    const module = await engineOrSay();
    if (!module) {
        return;
    }
    const number = tourney.rounds.length;
    if (format === 'csv') {
        download(`${fileStem(tourney)}-round-${number}.csv`, engine.convert(module, round.json, engine.contract.formats.csv),
                 'text/csv');
    } else {
        download(`${fileStem(tourney)}-round-${number}.txt`, platformText(round.text), 'text/plain');
    }
    say(`Downloaded round ${number}.`);
}

async function saveTourney() {
    const tourney = store.current();
    if (tourney.rounds.length === 0) {
        await sayGenerateFirst();
        return;
    }
    const module = await engineOrSay();
    if (module) {
        download(`${fileStem(tourney)}-tourney.json`, engine.tourneyFile(module, tourney), 'application/json');
        say(`Saved the tourney: ${words.roundsSoFar(tourney)}.`);
    }
}

// Prints the latest round on a sheet of its own, the standings, or every round.
function print(what) {
    const tourney = store.current();
    if (!latest(tourney) && what !== 'standings') {
        sayGenerateFirst();
        return;
    }
    if (what !== 'round') {
        buildStandings(tourney, true);
    }
    if (what === 'round') {
        buildRoundSheet(tourney);
    } else {
        buildAllLists(tourney);
    }
    document.body.classList.add(`printing-${what}`);
    window.print();
}
window.addEventListener('afterprint', () => {
    document.body.classList.remove('printing-round', 'printing-standings', 'printing-tourney');
    clearRoundSheet();
    if (standingsCut()) {
        buildStandings(store.current());
    }
});

// ---- Wiring ----------------------------------------------------------------------------

// The second click of a double click (detail 2) is no second request.
const once = (run) => (event) => {
    if (!(event && event.detail > 1)) {
        exclusive(run);
    }
};
const on = (id, type, run) => byId(id).addEventListener(type, run);
on('generate', 'click', once(() => draw(false, byId('generate'))));
on('next-round', 'click', once(() => draw(true, byId('next-round'))));
on('undo', 'click', once(undo));
on('redo', 'click', once(redo));
on('new-tourney', 'click', once(newTourney));
on('copy', 'click', copy);
on('download-csv', 'click', () => downloadRound('csv'));
on('download-text', 'click', () => downloadRound('text'));
on('save', 'click', saveTourney);
on('print-round', 'click', () => print('round'));
on('print-standings', 'click', () => print('standings'));
on('print-tourney', 'click', () => print('tourney'));
on('rename', 'click', once(renamePlayer));
// A result chosen while a round is drawn is not taken: the list shows the results as they
// stand again.
on('results', 'change', (event) => {
    if (busy) {
        forgetResults();
        update();
    } else {
        exclusive(() => enterResult(event.target));
    }
});
on('results-round', 'change', (event) => {
    const number = Number(event.target.value);
    view.resultsChoice = number === store.current().rounds.length ? null : number;
    update();
});
on('show-results', 'click', () => {
    const tourney = store.current();
    view.resultsWanted = tourney.rounds[resultsNumber(tourney, view.resultsChoice) - 1].id;
    update();
    byId('results').querySelector('input')?.focus();
});
on('standings', 'change', (event) => {
    const {name, plays} = playsBox(event.target);
    store.edit((tourney, followedNow) => {
        const next = withSittingOut(tourney, name, plays);
        setMessage(followedNow ? words.CHANGED_ELSEWHERE : '',
                   next.sittingOut.length > 0 ? `Sitting out the next round: ${next.sittingOut.join(', ')}.`
                                              : 'Everybody plays the next round.');
        return next;
    });
});
for (const id of ['allow-repeats', 'allow-need-host', 'pair-by-random', 'pair-by-score']) {
    on(id, 'change', (event) => {
        const option = chosenOption(event.target);
        store.edit((tourney) => withOptions(tourney, option));
    });
}
// Enter in either name of Rename player renames.
for (const id of ['rename-from', 'rename-to']) {
    on(id, 'keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            exclusive(renamePlayer);
        }
    });
}
on('tourney-name', 'change', (event) => {
    const name = event.target.value.trim();
    store.edit((tourney) => withName(tourney, name));
});
on('open', 'click', () => byId('open-file').click());
on('open-file', 'change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) {
        exclusive(() => open(file));
    }
});
on('seed', 'keydown', (event) => {
    if (event.key === 'Enter') {
        event.preventDefault();
        exclusive(() => draw(true, byId('next-round')));
    }
});
// The Players as typed are the tourney's at once; they are kept, and the standings follow,
// once the typing pauses.
let rosterCheck = 0;
let typedPlayers = '';
const keepTyped = () => store.edit((tourney) => withPlayers(tourney, typedPlayers));
on('players', 'input', (event) => {
    typedPlayers = event.target.value;
    store.type((tourney) => withPlayers(tourney, typedPlayers));
    renderRosterNote(store.current());
    clearTimeout(rosterCheck);
    rosterCheck = setTimeout(keepTyped, 200);
});
on('show-all', 'click', () => {
    view.showingAll.add(latest(store.current()).id);
    update();
});
window.addEventListener('storage', (event) => {
    if (store.brings(event)) {
        exclusive(async () => (await engineOrSay()) && store.follow());
    }
});
window.addEventListener('beforeprint', () => buildAllLists(store.current()));
window.addEventListener('pagehide', () => {
    if (rosterCheck) {
        keepTyped();
    }
    store.flush();
});

exclusive(async () => {
    if (!(await engineOrSay())) {
        return;
    }
    const refused = store.restore();
    if (refused?.kept) {
        say(words.refusedText(refused.missing), 'This tab still holds them, until it is closed: Save tourney first, ' +
            'to keep them in a file.');
    } else if (refused) {
        say(`${words.refusedText(refused.missing)} They are lost, as the browser refused to store them before the ` +
            'page was reloaded. Save tourney keeps the rounds shown in a file.');
    }
});
