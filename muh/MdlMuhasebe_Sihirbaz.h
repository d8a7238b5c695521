#pragma once
// The wizard groups' card, the value list of a group column and the groups
// list (the service tool frame's mode 4 on the common definitions).

#include <QtCore/QString>

class QWidget;
class clsGridEX;

namespace MdlMuhasebe {

// The group card ("Sihirbaz Grup"): Ref 0 for a new group. The saved
// group's Ref, or 0 when the user cancels (or the save failed, after saying so).
qint32 SihirbazGrup(qint32 ref, QWidget *parent = nullptr);
// The column gets the groups as its value list (Ref, Adı with "," as a blank).
void VListRead_ETip(clsGridEX *grid, const QString &columnKey);
// The wizard groups list, modal.
void puSihirbazGrupForm(QWidget *parent = nullptr);

}  // namespace MdlMuhasebe
