// The entry column: the tourney's name (also in the page's title and on the printouts),
// the Players text, the Seed box, and the status line.
import {byId} from '../dom.js';

const PAGE_TITLE = document.title;

const tourneyName = byId('tourney-name');
const players = byId('players');
const seedBox = byId('seed');
const message = byId('message');
const printTitle = byId('print-title');
const generateButton = byId('generate');
const nextRoundButton = byId('next-round');

function setValue(box, value) {
    if (box.value !== value) {
        box.value = value;
    }
}

// The Seed box empties when a round was drawn with its seed or the tourney started anew:
// `view.seedCleared` counts those.
let cleared = 0;
let said = 0;

export function renderEntry(tourney, view, maxSeed) {
    const {name} = tourney.info;
    setValue(tourneyName, name);
    document.title = name ? `${name}: ${PAGE_TITLE}` : PAGE_TITLE;
    printTitle.textContent = name;
    printTitle.hidden = !name;
    setValue(players, tourney.players);
    if (maxSeed !== null) {
        seedBox.max = String(maxSeed);
    }
    if (view.seedCleared !== cleared) {
        cleared = view.seedCleared;
        seedBox.value = '';
    }
    if (view.said !== said) {
        said = view.said;
        message.textContent = view.message;
    }
    renderOptions(tourney.options);
    // The one primary action: the first draw, then the next.
    generateButton.classList.toggle('primary', tourney.rounds.length === 0);
    nextRoundButton.classList.toggle('primary', tourney.rounds.length > 0);
}

// The seed typed: {typed, badInput} (a number box holds '' for what is no number).
export function typedSeed() {
    return {typed: seedBox.value.trim(), badInput: seedBox.validity.badInput};
}

const allowRepeats = byId('allow-repeats');
const allowNeedHost = byId('allow-need-host');
const pairBy = (value) => document.querySelector(`input[name="pair-by"][value="${value}"]`);

// How the next round is drawn, as the tourney keeps it.
function renderOptions({byScore, allowRepeats: repeats, allowNeedHost: needHost}) {
    allowRepeats.checked = repeats;
    allowNeedHost.checked = needHost;
    pairBy(byScore ? 'score' : 'random').checked = true;
}

// What the option `box` that changed says: one field of the tourney's options.
export function chosenOption(box) {
    if (box === allowRepeats) {
        return {allowRepeats: box.checked};
    }
    if (box === allowNeedHost) {
        return {allowNeedHost: box.checked};
    }
    return {byScore: box.value === 'score'};
}

// The names typed into Rename player.
export function renameNames() {
    return {from: byId('rename-from').value.trim(), to: byId('rename-to').value.trim()};
}
