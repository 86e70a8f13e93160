#pragma once

#include "components/DateTimeFormatter.h"

#include <QPixmap>
#include <QWidget>

class OdooUserInfo;
class QLabel;

// The header of the home screen, the full width and 130 units high: the
// signed-in user with the server and database (userLabel), the company
// (companyLabel), today's weekday (dayofweekLabel) and date (dateLabel), over
// a background with a picture and a rule.
//
// Made with the home screen, it shows at once what it knows without the
// server: the weekday and date, and the login with the server and database.
// It asks its own oeUserInfo for the signed-in user's record, and when that
// arrives shows the user's name in the login's place and the company; when
// it never arrives, the known texts stay. The picture beside the texts is
// the user's photo once one is given (setPhoto), a placeholder until then.
class OdooHomePanel : public QWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/dataset/OdooUserInfo.h")
    Q_PROPERTY(bool demo READ demo WRITE setDemo NOTIFY demoChanged)
    Q_PROPERTY(OdooUserInfo* oeUserInfo READ oeUserInfo CONSTANT)

public:
    static constexpr const char* className = "co.velmarik.odoo::OdooHomePanel";
    static constexpr int heightUnits = 130;

    explicit OdooHomePanel(QWidget* parent = nullptr);
    ~OdooHomePanel() override;

    OdooUserInfo* oeUserInfo() const { return m_oeUserInfo; }

    // Marks the panel as showing the demo account (a "Demo" tag).
    bool demo() const { return m_demo; }
    void setDemo(bool demo);

    QLabel* userLabel() const { return m_userLabel; }
    QLabel* companyLabel() const { return m_companyLabel; }
    QLabel* dayofweekLabel() const { return m_dayofweekLabel; }
    QLabel* dateLabel() const { return m_dateLabel; }
    QWidget* picture() const { return m_picture; }

    // The user's photo in the picture; a null pixmap brings back the
    // placeholder.
    void setPhoto(const QPixmap& photo);
    QPixmap photo() const;

Q_SIGNALS:
    void demoChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onUserInfo();
    // user followed by "@server/database" of the connection.
    QString withServer(const QString& user) const;

    OdooUserInfo* m_oeUserInfo;
    DateTimeFormatter m_df;
    bool m_demo = false;
    QLabel* m_userLabel;
    QLabel* m_companyLabel;
    QLabel* m_dayofweekLabel;
    QLabel* m_dateLabel;
    QLabel* m_demoTag;
    QWidget* m_picture;
    QWidget* m_rule;
};
