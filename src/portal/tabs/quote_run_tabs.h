#pragma once

namespace portal {

class BrowserTabHost;
class QuoteRunAssembly;

// Lets `run` hear `tabs`: page loads, addresses, titles, bridge messages and
// closed tabs go to the run, and the tab host asks the run for portal
// addresses, slots and the pop-up rule. Once `run` is gone the tab host's
// questions get empty answers.
void connect_quote_run(BrowserTabHost& tabs, QuoteRunAssembly& run);

}  // namespace portal
