#pragma once
// "E-Beyanname İşlemleri": the tax authority's e-declaration site inside the
// web-macro control, driven by the site's macro table: log in with the
// accountant's site credentials, search packages and declarations, build a
// package and send the chosen one, log out.

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class CtlWebMcrsNet;
class QAction;
class QLabel;
class QProgressBar;

class FrmWQ_EBynAna : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQ_EBynAna(QWidget *parent = nullptr);
    ~FrmWQ_EBynAna() override;

    QString KulKod() const { return kulKod_; }
    void setKulKod(const QString &v) { kulKod_ = v; }
    QString KulParola() const { return kulParola_; }
    void setKulParola(const QString &v) { kulParola_ = v; }
    QString KulSifre() const { return kulSifre_; }
    void setKulSifre(const QString &v) { kulSifre_ = v; }

    bool Site_Login();
    void Site_Logout(bool defaultPage);
    void E_Beyanname_Paketi_Gonder();
    void E_Beyanname_Paketi_Ara();
    void E_Beyanname_Beyanname_Ara();
    void E_Beyanname_Paketi_Olustur();
    bool PaketDosya_Al(QString *paketAdi);
    void SetCollection();
    void FormLogAyar();
    void menuClick(const QString &key);

    bool loggedIn() const { return loggedIn_; }
    CtlWebMcrsNet *webMacros() const { return web_; }
    QAction *menuAction(const QString &key) const { return actions_.value(key); }
    QString macro(const QString &key) const { return macros_.value(key); }
    QString statusText() const;
    bool progressVisible() const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void onChecker(const QString &key, const QString &value);
    void buildMenu();

    QString kulKod_, kulParola_, kulSifre_;
    bool loggedIn_ = false;
    bool opened_ = false;
    bool closing_ = false;
    QHash<QString, QString> macros_;
    QHash<QString, QAction *> actions_;
    CtlWebMcrsNet *web_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
};
