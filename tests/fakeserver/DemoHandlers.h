#pragma once

class FakeOdooServer;

// Registers the on_change, button and workflow handlers of the demo data set.
// Defined in DemoHandlers.cpp, next to the demo data (tests/fakeserver/demo/).
void installDemoHandlers(FakeOdooServer& server);

// The purchase order lines' subtotals and their orders' amounts on a line's
// own create, write and unlink (DemoHandlersPurchase.cpp).
void installPurchaseLineHandlers(FakeOdooServer& server);
