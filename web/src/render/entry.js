// The entry column: the tourney's name (also in the page's title and on the printouts),
// the Players text, the Seed box, and the status line.
import {byId} from '../dom.js';

const PAGE_TITLE = document.title;

const tourneyName = byId('tourney-name');
const players = byId('players');
const seedBox = byId('seed');
const message = byId('message');
const printTitle = byId('print-title');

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
}

// The seed typed: {typed, badInput} (a number box holds '' for what is no number).
export function typedSeed() {
    return {typed: seedBox.value.trim(), badInput: seedBox.validity.badInput};
}

// What the options say of the next draw.
export function drawOptions() {
    return {
        allowRepeats: byId('allow-repeats').checked,
        allowNeedHost: byId('allow-need-host').checked,
        byScore: document.querySelector('input[name="pair-by"]:checked')?.value === 'score',
    };
}

// The names typed into Rename player.
export function renameNames() {
    return {from: byId('rename-from').value.trim(), to: byId('rename-to').value.trim()};
}
