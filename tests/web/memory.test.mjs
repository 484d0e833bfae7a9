// A roster too large for the engine's memory is refused with the program's message, as any
// refusal is, and the next roster is drawn. The browser here lets the engine's memory grow
// no further than it was when the page opened (16 MiB), as on a device whose memory is
// used up.
import {expect, test} from '@playwright/test';

import {generate, generatedRoster, openPage, pasteRoster, roundItems, runCli} from './vandrel.mjs';

const OUT_OF_MEMORY = "The roster is too large for this device's memory.";
const GOOD_ROSTER = 'Anna\nBob*\nCleo\nDan*';
const GOOD_SEED = 42;

test('a roster too large for the memory is refused, and the next one drawn', async ({page, context}) => {
    // Pasting and laying out 2 MB of text takes seconds on a busy machine.
    test.setTimeout(180_000);
    const slow = {timeout: 60_000};
    await page.addInitScript(() => {
        WebAssembly.Memory.prototype.grow = () => {
            throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
        };
    });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const ui = await openPage(page);
    const names = `${generatedRoster(100_000)}\n`;
    await pasteRoster(page, ui, names, slow.timeout);
    await ui.seed.fill(String(GOOD_SEED));
    await ui.generate.click();
    await expect(ui.message).toHaveText(OUT_OF_MEMORY, slow);
    await expect(roundItems(ui)).toHaveCount(0);
    await expect(ui.pairings).toHaveValue('');

    await generate(ui, GOOD_ROSTER, GOOD_SEED);
    await expect(ui.pairings).toHaveValue(runCli(GOOD_ROSTER, GOOD_SEED).stdout);
    await expect(ui.message).toHaveText('Round 1: 4 players, 2 matches, no free round.');
});
