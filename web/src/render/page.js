// The whole page from the tourney and the page's view of it: one function per part, each
// doing only what changed since it last ran. `render` is called after every change.
import {timed} from '../dom.js';
import * as engine from '../engine.js';
import {renderEntry} from './entry.js';
import {renderResults} from './results.js';
import {renderRound} from './round.js';
import {renderRounds} from './rounds.js';
import {renderStandings} from './standings.js';

// The page's view, besides the tourney: what the organiser chose to see and what the page
// said last.
export const freshView = () => ({
    message: '',
    // How many times the page said something: said again, a message is announced again.
    said: 0,
    // The round whose results are shown, by number; null: the latest.
    resultsChoice: null,
    // The id of a big round whose result groups were asked for.
    resultsWanted: null,
    // Each round's fold in the Rounds list, by its id.
    folds: new Map(),
    // The ids of the big rounds shown whole in the Pairings box.
    showingAll: new Set(),
    seedCleared: 0,
});

// `settled`: false while the organiser types the Players, which the standings wait for.
export function render(tourney, view, {onToggle, settled = true}) {
    renderEntry(tourney, view, engine.contract ? engine.contract.maxSeed : null);
    renderRounds(tourney, view.folds, onToggle);
    renderRound(tourney, view);
    timed('results', () => renderResults(tourney, view));
    if (settled) {
        renderStandings(tourney);
    }
}
