#pragma once
// Pictures kept as JPEG bytes in a binary field of a record set (a card's
// photo, a signature). QtGui only: the core libraries read and write them.

#include "common/data/RecordSet.h"

#include <QtCore/QString>
#include <QtGui/QImage>

namespace MdlQuxorGenel {

// The picture of the current row's field, read through a clone of the record
// set so that the caller's cursor stays where it is. A null image for an
// empty field, bytes that are no picture, or any error.
QImage fnPictureGetFromDB(const qx::RecordSetPtr &rs, const QString &field);

// Writes the picture as JPEG (quality 90) into the field of the current row
// and updates the row. 0, or the error number of the failure.
qint32 fnPictureSetToDB(const qx::RecordSetPtr &rs, const QString &field, const QImage &picture);

}  // namespace MdlQuxorGenel
