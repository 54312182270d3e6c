// The order summary the Save page prints: the same sections and rows, check
// code, file name and memory map as the desktop's printed summary, all made
// by the core (the form's summary of the file Save would write, or the
// core's summary of the file saved). Every text is set as text, never as
// HTML: the rows hold what a person typed.
import { drawMemoryMap } from './memory-map.js';

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// The summary's rows, a table per section.
function sectionOf({ title, rows }) {
  const section = element('section', 'summary-section');
  const heading = element('h3', '', title);
  const table = element('table');
  const body = element('tbody');
  for (const [caption, value] of rows) {
    const row = element('tr');
    const head = element('th', '', caption);
    head.scope = 'row';
    row.append(head, element('td', '', value));
    body.append(row);
  }
  table.append(body);
  section.append(heading, table);
  return section;
}

function mapSectionOf(summary) {
  const section = element('section', 'summary-section summary-map-section');
  const grid = element('div', 'summary-map');
  grid.setAttribute('role', 'img');
  grid.setAttribute('aria-label', summary.mapText);
  const legend = element('ul', 'legend');
  legend.setAttribute('aria-label', 'Byte roles');
  if (summary.roles) drawMemoryMap(grid, legend, summary);
  section.append(element('h3', '', 'Memory map'), grid, legend, element('p', 'map-text', summary.mapText));
  return section;
}

// Draws the summary into container; a summary the order cannot give yet
// (summary.problem) prints why instead of an empty page.
export function drawOrderSummary(container, summary) {
  const title = element('h2', 'summary-title', 'Kelmark order summary');
  if (summary.problem !== undefined) {
    container.replaceChildren(title, element('p', 'problem', summaryRefusal(summary.problem)));
    return;
  }
  const checkCode = element('p', 'summary-check-code');
  checkCode.append(element('span', 'summary-check-caption', 'Check code'), ' ',
    element('strong', '', summary.checkCode));
  container.replaceChildren(title, checkCode, ...summary.sections.map(sectionOf), mapSectionOf(summary));
}

// Why no summary can be printed, in the words of the message Save would give.
export function summaryRefusal(problem) {
  return `No summary can be printed yet: ${problem || 'the order cannot be built.'}`;
}
