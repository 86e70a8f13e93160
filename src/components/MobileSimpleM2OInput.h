#pragma once

#include "components/MobileM2OInput.h"

class OdooDataset;
class OdooViewLoad;

// The many2one chooser outside any form (the chart filter panels): bound to
// a model name instead of a field descriptor. Setting `model` loads that
// model's list view into the widget's own loader (oeViewLoader, which only
// keeps the model; nothing of the view is used). The form loader never reads
// this widget: its owners read selectedID and data.
//
// Differences from MobileM2OInput:
// - setting selectedID to the value it holds does nothing at all; a new
//   value notifies, asks for the name, marks modified and raises change() on
//   the next frame;
// - data given as a text is a record name: the widget looks for the record
//   of exactly that name (search_read of oeGetIDFromName, limit 1) and, when
//   one is found, selects its id; a name no record has changes nothing;
// - the picker uses the literal superDomain only;
// - OK with no row selected clears the choice (selectedID 0, data null);
//   any commit marks modified and raises change() once, also when the same
//   record is chosen again.
class MobileSimpleM2OInput : public MobileM2OInput
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)

public:
    static constexpr const char* className = "co.velmarik.components::MobileSimpleM2OInput";

    explicit MobileSimpleM2OInput(QWidget* parent = nullptr);
    ~MobileSimpleM2OInput() override;

    void setData(const QJsonValue& value) override;
    void setSelectedID(quint32 id) override;

    QString model() const;
    void setModel(const QString& model);

    OdooDataset* oeGetIDFromName() const { return m_oeGetIDFromName; }
    OdooViewLoad* ownViewLoader() const { return m_loader; }

Q_SIGNALS:
    void modelChanged();

protected:
    QString relatedModel() const override;
    QString pickerDomainText() const override;
    void picked(const QJsonObject& record) override;

private:
    void nameFound();

    OdooDataset* m_oeGetIDFromName;
    OdooViewLoad* m_loader;
};
