// The page's own words: every text it shows that the engine's catalogue does not carry.
// Numbers are written the English way, as the rest of the page is.

export function count(number, one, many) {
    return `${number.toLocaleString('en')} ${number === 1 ? one : many}`;
}

export const NO_ENGINE = 'Vandrel cannot run in this browser: ';
export const badSeed = (maxSeed) => `The seed must be a whole number from 0 to ${maxSeed}. Clear it for a random draw.`;
export const COPY_REFUSED =
    'The browser did not let Vandrel use the clipboard. Select the pairings and copy them yourself.';
export const STORAGE_REFUSED =
    'The browser did not let Vandrel keep this tourney (its storage is full or turned off), so a reload ' +
    'loses it. Save tourney keeps it in a file.';
export const CHANGED_ELSEWHERE = 'The tourney was changed in another tab or window: this page now shows it as it stands.';

export const roundsSoFar = (tourney) => count(tourney.rounds.length, 'round', 'rounds');

export function roundSummary(round, number) {
    const {roster_size: size, pairs, free_round: free} = round.parsed;
    const freeRound = free === null ? 'no free round' : `${free} gets a free round`;
    return `Round ${number}: ${count(size, 'player', 'players')}, ${count(pairs.length, 'match', 'matches')}, ${freeRound}.`;
}

export function seedLine(round, number) {
    if (round.seed === null) {
        return `Round ${number}, opened from a file that does not give its seed.`;
    }
    const button = number === 1 ? 'Generate pairings' : 'Next round';
    return `Round ${number}, seed ${round.seed}. To draw this round again, undo it, type ${round.seed} ` +
           `into Seed and press ${button}.`;
}

// How a round was drawn, as the Rounds list says it beside the round.
export function howWords(how) {
    return [how.byScore ? 'paired by score' : 'paired at random', how.allowRepeats ? 'repeats allowed' : '',
            how.allowNeedHost ? 'pairs that need a host allowed' : ''].filter((words) => words).join(', ');
}

export const seedWords = (round) => (round.seed === null ? 'seed not known' : `seed ${round.seed}`);

export function refusedText(missing) {
    const which = missing.from === missing.to ? `round ${missing.from}` : `rounds ${missing.from} to ${missing.to}`;
    return `The browser did not store ${which}.`;
}

export function resultsCount(round) {
    const entered = round.parsed.pairs.filter((pair) => pair.result).length;
    return `${entered.toLocaleString('en')} of ${count(round.parsed.pairs.length, 'result', 'results')}`;
}
