// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The MDN HTTP Observatory's own tests and grading, on a page under a path and on ports of our
// own, which its command line cannot name: its scan, run through its own parts.
// Usage: node observatory.mjs PACKAGE-DIR HOST HTTP-PORT HTTPS-PORT PATH
// Prints the grade, the score and each test's result and whether it passed, as JSON.
const [dir, host, httpPort, httpsPort, path] = process.argv.slice(2);
const { retrieve } = await import(`${dir}/src/retriever/retriever.js`);
const { ALL_TESTS } = await import(`${dir}/src/constants.js`);
const { getGradeForScore, getScoreModifier } = await import(`${dir}/src/grader/grader.js`);
const { MINIMUM_SCORE_FOR_EXTRA_CREDIT } = await import(`${dir}/src/grader/charts.js`);

const retrieved = await retrieve(host, { httpPort, httpsPort, path });
if (!retrieved.responses.auto) {
  console.log(JSON.stringify({ error: "no answer" }));
  process.exit(1);
}
// Scored as the scan scores: each test's modifier; the bonuses only where the rest is an A.
let withBonus = 100;
let withoutBonus = 100;
const tests = {};
for (const test of ALL_TESTS) {
  const result = test(retrieved);
  const modifier = result.result ? getScoreModifier(result.result) : 0;
  withBonus += modifier;
  if (modifier < 0)
    withoutBonus += modifier;
  tests[result.constructor.name] = { pass: result.pass, result: result.result, modifier };
}
const { grade, score } =
  getGradeForScore(withoutBonus >= MINIMUM_SCORE_FOR_EXTRA_CREDIT ? withBonus : withoutBonus);
console.log(JSON.stringify({ grade, score, tests }));
