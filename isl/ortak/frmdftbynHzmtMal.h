#pragma once
// "Hizmet Satışları alt türü işlemleri" (kind 2) and "Ticari Mal alt türü
// işlemleri" (kind 3): the taxpayer's sub-types of the per-taxpayer file in
// a read-only list (name, code, the length of the service id), kept equal to
// the service: "Yeni", "Güncelle", "Sil" and "Eşitle", on the menu and on a
// right click; the window's client shows its errors for 2 seconds.

#include "ui/forms/ModuleWindow.h"

#include <functional>
#include <memory>
#include <optional>

class QTableWidget;
class clsDftrByn;
class DftrBynAltTur;

class frmdftbynHzmtMal : public ModuleWindow
{
    Q_OBJECT
public:
    frmdftbynHzmtMal(QWidget *parent, int kind);
    ~frmdftbynHzmtMal() override;
    bool load();
    void menuClick(const QString &key) override;

    QTableWidget *liste() const { return grid_; }
    // The name asked of the user (title, caption, starting text); the
    // framework's input box unless a caller sets its own.
    using NameAsk = std::function<std::optional<QString>(const QString &, const QString &, const QString &)>;
    void setNameAsk(NameAsk ask) { ask_ = std::move(ask); }

private:
    void oku(qint64 current = 0);
    void yeni();
    void guncelle();
    void sil();
    void esitle();
    qint64 currentRef() const;
    void say(const QString &key, int icon) const;

    int kind_;
    std::unique_ptr<clsDftrByn> client_;
    std::unique_ptr<DftrBynAltTur> list_;
    QTableWidget *grid_ = nullptr;
    NameAsk ask_;
};
