// Without a typed seed every Generate draws with a fresh random seed; the seed used is
// shown, and typing it into Seed (or giving it to vandrel-cli) repeats the draw.
import {expect, test} from '@playwright/test';

import {generate, openPage, runCli, shownSeed} from './vandrel.mjs';

const ROSTER = Array.from({length: 40}, (_, i) => `Player ${i}${i % 4 === 0 ? '*' : ''}`).join('\n');

test('a random draw shows its seed, and the seed repeats it', async ({page}) => {
    const ui = await openPage(page);
    await generate(ui, ROSTER);
    await expect(ui.seedUsed).toContainText(/^Seed: \d+\. To repeat this draw/);
    const seed = await shownSeed(ui);
    expect(seed).toBeLessThanOrEqual(4294967295);
    await expect(ui.seedUsed).toContainText(`type ${seed} into Seed`);
    await expect(ui.seedUsed).toContainText(`vandrel-cli --seed ${seed}`);
    const drawn = await ui.pairings.inputValue();
    expect(drawn).toBe(runCli(ROSTER, seed).stdout);
    // The seed is shown, not put into Seed: the next Generate draws anew.
    await expect(ui.seed).toHaveValue('');

    // Another random draw, then the first one again from its seed.
    await generate(ui, ROSTER);
    await expect.poll(() => shownSeed(ui)).not.toBe(seed);
    await generate(ui, ROSTER, seed);
    await expect(ui.seedUsed).toContainText(`Seed: ${seed}.`);
    await expect(ui.pairings).toHaveValue(drawn);
});
