#pragma once

// Registers the purchase order and point-of-sale screens by class name.
void registerPurchaseAppClasses();
