// Without a typed seed every Generate draws with a fresh random seed; the seed used is
// shown, and typing it into Seed repeats the draw (as vandrel-cli --seed does). A typed
// seed serves one draw, and Enter in Seed draws.
import {expect, test} from '@playwright/test';

import {avoidArgs, generate, generateAgain, openPage, runCli, saveRounds, shownSeed} from './vandrel.mjs';

const ROSTER = Array.from({length: 40}, (_, i) => `Player ${i}${i % 4 === 0 ? '*' : ''}`).join('\n');

test('a random draw shows its seed, and the seed repeats it', async ({page}) => {
    const ui = await openPage(page);
    await generate(ui, ROSTER);
    await expect(ui.seedUsed).toContainText(/^Round 1, seed \d+\. To draw this round again/);
    const seed = await shownSeed(ui);
    expect(seed).toBeLessThanOrEqual(4294967295);
    await expect(ui.seedUsed).toContainText(`type ${seed} into Seed`);
    await expect(ui.seedUsed).not.toContainText('vandrel-cli');
    const drawn = await ui.pairings.inputValue();
    expect(drawn).toBe(runCli(ROSTER, seed).stdout);
    // The seed is shown, not put into Seed: the next Generate draws anew.
    await expect(ui.seed).toHaveValue('');

    // Another random draw, then the first one again from its seed.
    await generateAgain(ui, ROSTER);
    await expect.poll(() => shownSeed(ui)).not.toBe(seed);
    await generateAgain(ui, ROSTER, seed);
    await expect(ui.seedUsed).toContainText(`Round 1, seed ${seed}.`);
    await expect(ui.pairings).toHaveValue(drawn);
    await expect(ui.seed).toHaveValue('');
});

test('Enter in Seed draws round 1, then the next round, each with its typed seed once', async ({page}) => {
    const ui = await openPage(page);
    await ui.players.fill(ROSTER);
    await ui.seed.fill('5');
    await ui.seed.press('Enter');
    await expect(ui.seedUsed).toContainText('Round 1, seed 5.');
    await expect(ui.seed).toHaveValue('');

    await ui.seed.fill('6');
    await ui.seed.press('Enter');
    await expect(ui.seedUsed).toContainText('Round 2, seed 6.');
    const round1 = runCli(ROSTER, 5).stdout;
    const files = saveRounds([round1]);
    await expect(ui.pairings).toHaveValue(runCli(ROSTER, 6, avoidArgs(files)).stdout);
});
