/*
 * Moves pictures between QImage and the JPEG bytes of a record set field, in 24-bit RGB both ways;
 * reading works on a clone, while writing changes the caller's own record set and updates its row.
 */
#include "common/services/MdlQuxorGenel_Pictures.h"

#include "common/helpers/mdlTracing.h"

#include <QtCore/QBuffer>

namespace MdlQuxorGenel {

QImage fnPictureGetFromDB(const qx::RecordSetPtr &rs, const QString &field)
{
    QX_TRACE("MdlQuxorGenel", "fnPictureGetFromDB");
    if (!rs || !rs->isOpen() || rs->fieldIndex(field) < 0)
        return QImage();
    const int position = rs->absolutePosition();
    if (position < 1)
        return QImage();
    // The clone has its own cursor, so it must be set to the caller's row before the field is
    // read.
    const qx::RecordSetPtr clone = rs->clone();
    if (!clone || !clone->setAbsolutePosition(position))
        return QImage();
    const QVariant v = clone->value(field);
    clone->close();
    if (!v.isValid() || v.isNull())
        return QImage();
    const QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty())
        return QImage();
    QImage image;
    if (!image.loadFromData(bytes, "JPEG"))
        return QImage();
    return image.convertToFormat(QImage::Format_RGB888);
}

qint32 fnPictureSetToDB(const qx::RecordSetPtr &rs, const QString &field, const QImage &picture)
{
    QX_TRACE("MdlQuxorGenel", "fnPictureSetToDB");
    if (!rs || !rs->isOpen())
        return qx::DbNotOpen;
    // A null picture is refused, so this method cannot be used to empty the field.
    if (picture.isNull() || rs->fieldIndex(field) < 0)
        return qx::DbFailed;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The stored form is a 24-bit picture, as the device-independent bitmap
    // it was made from.
    if (!picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 90))
        return qx::DbFailed;
    buffer.close();
    qx::DbStatus st;
    // A failing call may leave the status at DbOk; DbFailed then stands in, so the failure does
    // not look like success.
    if (!rs->setValue(field, bytes, &st) || !rs->update(&st))
        return st.code != qx::DbOk ? st.code : qint32(qx::DbFailed);
    return 0;
}

}  // namespace MdlQuxorGenel
