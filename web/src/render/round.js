// The latest round beside the entry: its pairing lines in the Pairings box, its seed, the
// round that Undo took back, and whether the Players changed since it was drawn.
import {byId} from '../dom.js';
import {latest, rosterEdited} from '../tourney.js';
import {count, seedLine, seedWords} from '../words.js';

// The Pairings box shows this many lines of a bigger round until asked for all: laying out
// 50,000 lines takes the browser seconds, and 2,000 lines (a round of 4,000 players) twice
// the 1,000 lines of a round of 2,000, which shows whole.
const SHOWN_LINES = 1000;

const pairings = byId('pairings');
const seedUsed = byId('seed-used');
const rosterNote = byId('roster-note');
const partNote = byId('part-note');
const showAll = byId('show-all');
const undoneNote = byId('undone-note');
const redoButton = byId('redo');

// The first `count` lines of `text`, or all of it.
function firstLines(text, lines) {
    let end = -1;
    for (let k = 0; k < lines; ++k) {
        end = text.indexOf('\n', end + 1);
        if (end < 0) {
            return text;
        }
    }
    return end + 1 === text.length ? text : text.slice(0, end + 1);
}

function setValue(box, value) {
    if (box.value !== value) {
        box.value = value;
    }
}

// `showingAll`: the ids of the rounds shown whole on request.
function renderPairings(round, showingAll) {
    const text = round ? round.text : '';
    const shown = round && !showingAll.has(round.id) ? firstLines(text, SHOWN_LINES) : text;
    setValue(pairings, shown);
    partNote.hidden = shown.length === text.length;
    showAll.hidden = partNote.hidden;
    if (!partNote.hidden) {
        const lines = round.parsed.pairs.length + (round.parsed.free_round === null ? 0 : 1);
        partNote.textContent = `The box shows the first ${count(SHOWN_LINES, 'line', 'lines')} of ` +
                               `${lines.toLocaleString('en')}, to keep the page quick. Copy, the downloads ` +
                               'and a printout take all of them.';
    }
}

// The note shows at the keystroke, not a moment later, when it would move the buttons
// below it under a pointer on its way to them.
export function renderRosterNote(tourney) {
    rosterNote.hidden = !rosterEdited(tourney);
}

export function renderRound(tourney, view) {
    const round = latest(tourney);
    renderPairings(round, view.showingAll);
    seedUsed.textContent = round ? seedLine(round, tourney.rounds.length) : '';
    const last = tourney.undone.at(-1);
    undoneNote.hidden = !last;
    undoneNote.textContent = last ? `Undone: round ${tourney.rounds.length + 1}, ${seedWords(last)}. ` +
                                    'Redo brings it back until the next draw.' : '';
    redoButton.disabled = !last;
    renderRosterNote(tourney);
}
