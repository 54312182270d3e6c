// Where the person is in the order: the step shown ("Step 3 of 6: Global
// Specs"), the pages the form would let them leave marked finished, the
// document title (step, file, unsaved changes), each step an entry of the
// browser's history, and on a narrow screen the steps and the commands each
// folded behind one button. Every page change still goes through the form.

const $ = (id) => document.getElementById(id);
const kProgram = 'Kelmark Project Setup';
const stepAddress = (page) => `#step-${page + 1}`;
const stepOfAddress = (hash) => {
  const match = /^#step-(\d+)$/.exec(hash);
  return match ? Number(match[1]) - 1 : undefined;
};

// A button that shows and hides what it controls (aria-expanded); Escape
// in either closes it and gives the focus back to the button.
class Disclosure {
  constructor(button, panel, onToggle = () => {}) {
    this.button = button;
    this.panel = panel;
    this.onToggle = onToggle;
    button.addEventListener('click', () => this.toggle(!this.open));
    for (const element of [button, panel]) {
      element.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape' || !this.open) return;
        event.preventDefault();
        this.toggle(false);
        button.focus();
      });
    }
    // A press elsewhere, or the focus moving elsewhere, closes it.
    document.addEventListener('pointerdown', (event) => {
      if (this.open && !button.contains(event.target) && !panel.contains(event.target)) this.toggle(false);
    });
    for (const element of [button, panel]) {
      element.addEventListener('focusout', (event) => {
        const to = event.relatedTarget;
        if (this.open && to && !button.contains(to) && !panel.contains(to)) this.toggle(false);
      });
    }
  }

  get open() {
    return this.button.getAttribute('aria-expanded') === 'true';
  }

  // Only a narrow screen shows the button; elsewhere the panel is always
  // shown and the button is not there.
  get folded() {
    return this.button.offsetParent !== null;
  }

  toggle(open) {
    this.button.setAttribute('aria-expanded', String(open));
    this.panel.classList.toggle('open', open);
    this.onToggle(open);
  }
}

export class WhereAmI {
  // view: the page's view (its form, tabs, act and first input).
  constructor(view) {
    this.view = view;
    this.form = view.form;
    this.fileName = ''; // the file last opened or saved
    this.at = 0; // the place of the step shown in the page's history
    this.steps = new Disclosure($('StepsButton'), $('PageTabs'), (open) => {
      // Unfolded, the tabs stand in a column.
      if (open && this.steps.folded) $('PageTabs').setAttribute('aria-orientation', 'vertical');
      else $('PageTabs').removeAttribute('aria-orientation');
      if (open) this.view.tabs[this.form.pageShown()].focus();
    });
    // In the column, Up and Down do what Left and Right do in a row.
    $('PageTabs').addEventListener('keydown', (event) => {
      const key = { ArrowUp: 'ArrowLeft', ArrowDown: 'ArrowRight' }[event.key];
      if (!key || $('PageTabs').getAttribute('aria-orientation') !== 'vertical') return;
      event.preventDefault();
      event.target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    });
    this.commands = new Disclosure($('CommandsButton'), $('Commands'), (open) => {
      if (open) $('Commands').querySelector('button')?.focus();
    });
    // A command chosen folds the menu; what the command opens gives the
    // focus back to the menu's button.
    $('Commands').addEventListener('click', (event) => {
      if (!event.target.closest('button') || !this.commands.open) return;
      this.commands.toggle(false);
      $('CommandsButton').focus();
    });
  }

  start() {
    // A reload keeps the entry's place among the others of the history.
    if (Number.isInteger(history.state?.at)) this.at = history.state.at;
    const shown = this.form.pageShown();
    history.replaceState({ step: shown, at: this.at }, '', stepAddress(shown));
    window.addEventListener('popstate', (event) => this.view.handle(() => this.travel(event.state)));
    this.update();
  }

  // After every act: the step, the finished pages, the title and the
  // history entry of the page shown.
  update() {
    const shown = this.form.pageShown();
    const captions = this.form.state('TabBook').items;
    const caption = captions[shown] ?? '';
    const step = `Step ${shown + 1} of ${captions.length}: ${caption.replace(/\s*\(\d+\)$/, '')}`;
    $('StepLine').textContent = step;
    $('StepsButton').textContent = step;
    this.view.tabs.forEach((tab, index) => {
      // The last page (Save) is where the order ends, never one left behind.
      const finished = index < captions.length - 1 && this.form.pageComplete(index);
      tab.classList.toggle('finished', finished);
      if (finished) tab.setAttribute('aria-describedby', 'TabFinished');
      else tab.removeAttribute('aria-describedby');
    });
    const file = this.fileName || this.form.proposedFileName();
    document.title = `${caption} – ${file}${this.form.modified() ? ' (changed)' : ''} – ${kProgram}`;
    if (!this.travelling && history.state?.step !== shown) {
      this.at += 1;
      history.pushState({ step: shown, at: this.at }, '', stepAddress(shown));
    }
  }

  // Back or Forward of the browser: the step of that entry is asked of the
  // form like any page change; refused, the history goes back to the entry
  // of the page still shown.
  async travel(state) {
    const shown = this.form.pageShown();
    const step = state?.step ?? stepOfAddress(location.hash);
    if (step === undefined || step === shown) {
      if (state) this.at = state.at;
      else history.replaceState({ step: shown, at: this.at }, '', stepAddress(shown));
      return;
    }
    this.travelling = true;
    let outcome;
    try {
      outcome = await this.view.act(this.form.requestPage(step));
    } finally {
      this.travelling = false;
    }
    if (outcome.accepted) {
      if (state) {
        this.at = state.at;
      } else {
        this.at += 1;
        history.replaceState({ step, at: this.at }, '', stepAddress(step));
      }
      this.view.focusFirstInput();
    } else if (state) {
      history.go(this.at - state.at);
    } else {
      history.replaceState({ step: shown, at: this.at }, '', stepAddress(shown));
    }
  }

  // A tab chosen in the folded list of steps: the list folds, and the
  // keyboard goes to the page's first input (or to the list of what is
  // missing, where the form refused for it).
  tabChosen(outcome) {
    if (!this.steps.folded || !this.steps.open) return;
    this.steps.toggle(false);
    if (!outcome.focus) this.view.focusFirstInput();
  }
}
