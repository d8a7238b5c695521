#pragma once
// A JSON document with reference semantics, as the callers use a JSON object:
// a member handed out (an object or array inside) still writes into the same
// document. Members keep their order. Numbers can carry a fixed count of
// decimals ("12.50"), which the writer keeps exactly.

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>
#include <nlohmann/json.hpp>

namespace qx::formats {

using ojson = nlohmann::ordered_json;

// Deeper nesting of objects and arrays is refused on loading.
inline constexpr int kJsonMaxDepth = 256;

class JsonObject
{
public:
    // A new document holding an empty object.
    JsonObject();
    static JsonObject newArray();

    // Loads text; false for broken JSON or nesting deeper than kJsonMaxDepth,
    // the object stays as it was. A file is UTF-8 when valid, else windows-1254.
    [[nodiscard]] bool load(const QString &text, QString *error = nullptr);
    [[nodiscard]] bool loadFile(const QString &path, QString *error = nullptr);

    bool isNull() const;      // handle to nothing (a failed lookup)
    bool isObject() const;
    bool isArray() const;
    int size() const;         // members of an object, elements of an array
    QStringList keys() const;

    // Paths are dotted member names with optional indexes: "a.b[2].c".
    bool has(const QString &path) const;
    JsonObject at(const QString &path) const;      // null handle when missing
    JsonObject at(int index) const;                // array element
    QVariant value(const QString &path) const;     // Empty when missing; Null for null
    QString text(const QString &path) const;       // "" when missing
    qint64 integer(const QString &path) const;     // 0 when missing or not numeric
    bool boolean(const QString &path) const;

    // Setters create the path; on a null handle they do nothing and return false.
    bool setText(const QString &path, const QString &v);
    bool setInteger(const QString &path, qint64 v);
    // decimals < 0 writes the shortest exact form; otherwise exactly that many decimals.
    bool setNumber(const QString &path, double v, int decimals = -1);
    bool setBool(const QString &path, bool v);
    bool setNull(const QString &path);
    JsonObject setObject(const QString &path);     // new empty object member
    JsonObject setArray(const QString &path);      // new empty array member
    bool remove(const QString &path);

    // Arrays.
    JsonObject appendObject();
    JsonObject appendArray();
    bool appendText(const QString &v);
    bool appendInteger(qint64 v);
    bool appendNumber(double v, int decimals = -1);

    // The document or this member as text: compact, or indented with tabs.
    QString toText(bool compact = true) const;
    // The whole document this handle belongs to.
    JsonObject root() const;

    ojson *node() const;

private:
    JsonObject(std::shared_ptr<ojson> doc, ojson::json_pointer ptr);
    ojson *resolve(const QString &path, bool create) const;

    std::shared_ptr<ojson> doc_;
    ojson::json_pointer ptr_;
};

// Text of a JSON value (compact or tab-indented), with fixed decimals kept.
std::string jsonWrite(const ojson &v, bool compact);
// A number with fixed decimals as a JSON value.
ojson jsonFixedNumber(double v, int decimals);
// The numeric value of a number or fixed-decimals number; false otherwise.
[[nodiscard]] bool jsonNumberValue(const ojson &v, double *out);

}  // namespace qx::formats

Q_DECLARE_METATYPE(qx::formats::JsonObject)
