// Page functions that SDL's browser back ends call without asking for them
// (Emscripten's own SDL port adds them the same way); the game calls
// galleys_page_functions() once at start, which brings them into the page.
mergeInto(LibraryManager.library, {
  galleys_page_functions__deps: ['$autoResumeAudioContext', '$dynCall'],
  galleys_page_functions: function () {},
});
