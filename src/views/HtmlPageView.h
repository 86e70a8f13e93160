#pragma once

#include "components/OdooView.h"

#include <QString>

class BaseButton;
class QTextBrowser;

// A page that shows one HTML text of the build (`src`, read from a resource)
// in a rich-text display filling the screen below a row that holds the back
// button (`backOverlayBtn`, at the row's end), which pops it. Links in
// the text open in the system. The title is empty. The FAQ and privacy
// pages are such pages; each is made again whenever it is shown.
class HtmlPageView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(QString src READ src CONSTANT)

public:
    // resource: the ":/..." path of the HTML text.
    HtmlPageView(const QString& resource, QWidget* parent = nullptr);
    ~HtmlPageView() override;

    // The page's HTML text; "" when the resource is missing.
    QString src() const { return m_src; }
    QTextBrowser* mainText() const { return m_mainText; }
    BaseButton* backOverlayBtn() const { return m_backOverlayBtn; }

protected:
    // Puts src into mainText; subclasses call the base first.
    void onCreationComplete() override;

private:
    QString m_src;
    QTextBrowser* m_mainText;
    BaseButton* m_backOverlayBtn;
};
