#pragma once

#include "components/OdooAppView.h"

class BaseButton;
class OdooDatasetCreate;
class QDateEdit;
class OdooDatasetCallKw;
class QLineEdit;

// Creates a draft physical inventory from a name and a date. nextBtn (on
// the next frame) creates the stock.inventory with `name` as typed (an
// empty name is sent as it is; the server decides) and `date` as the
// chosen calendar day "yyyy-MM-dd". Once the server answers with the new
// id (on 8.0, where it is made for a manual selection of products, once
// prepare_inventory has started it: OdooVersions::startsNewInventory) the
// screen pops itself and pushes PhysicalInventoryDetailView with that id, so back from there returns to the entry screen. A failed create
// keeps the screen open with what was typed.
class PhysicalInventoryNewView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.PhysicalInventoryNewView";

    explicit PhysicalInventoryNewView(QWidget* parent = nullptr);
    ~PhysicalInventoryNewView() override;

    OdooDatasetCreate* oeCreate() const { return m_oeCreate; }
    OdooDatasetCallKw* oeStart() const { return m_oeStart; }
    QLineEdit* nameInput() const { return m_nameInput; }
    // The date spinner; it starts on the user's current day.
    QDateEdit* dateInput() const { return m_dateInput; }
    BaseButton* nextBtn() const { return m_nextBtn; }

    // The create request of the inventory from the inputs.
    void createInventory();

private:
    void onCreated();
    void openInventory(quint32 id);

    OdooDatasetCreate* m_oeCreate;
    OdooDatasetCallKw* m_oeStart;
    quint32 m_startedId = 0;
    QLineEdit* m_nameInput;
    QDateEdit* m_dateInput;
    BaseButton* m_nextBtn;
};
