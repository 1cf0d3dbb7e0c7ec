/*
 * Checks the edition's source entries against the rules of form, and the built database's rows
 * against those entries. ReadEditionEntries turns the source into a list; CheckEdition gives each
 * entry of such a list its own EntryCheck, through which the helpers report on title, sections,
 * code page and picture. All faults go to one shared list and checking mostly carries on, so one
 * bad field may yield several. Names, codes and formats are remembered across entries to find
 * duplicates and a missing format. CheckBuiltRows works apart from this, row by row.
 */
#include "EditionRules.h"

#include "orvessa/crypto/AnsiCodePage.h"
#include "orvessa/crypto/Unit_DESCrypt.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <array>
#include <map>

namespace {

// The values index ColumnNames, a built row and the expected array in CheckBuiltRows, so all of
// them must keep this order.
enum Column { Number, Title, Content1, Content2, Picture };
const std::array<QString, 5> ColumnNames = {QStringLiteral("编号"), QStringLiteral("标题"), QStringLiteral("内容1"),
                                            QStringLiteral("内容2"), QStringLiteral("图片")};

constexpr int MaxTitleLength = 50;

const QStringList Headings = {QStringLiteral("【穴名】"), QStringLiteral("【经属】"), QStringLiteral("【定位】"),
                              QStringLiteral("【解剖】"), QStringLiteral("【主治】"), QStringLiteral("【刺灸法】")};
const QString Break = QStringLiteral("<br>");
// Every line of 内容2 but the last ends so: the tag the view removes, then the
// line break that stays.
const QString LineBreak = QStringLiteral("<br>\r\n");
// The sections whose numbered items (①②③…) may each start a line.
const QStringList ItemisedHeadings = {QStringLiteral("【主治】"), QStringLiteral("【刺灸法】")};
// ① to ⑳ at the start of a line; ㉑ would not count as an item.
const QRegularExpression NumberedItem(QStringLiteral("^[\u2460-\u2473]"));

// Chinese name, pinyin with tone marks and the point code, one blank between
// ("合谷 Hégǔ LI4", "印堂 Yìntáng EX-HN3").
const QRegularExpression TitlePattern(QStringLiteral(
    "^(\\p{Han}+) ([A-Za-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙÜ']+) ([A-Z]{2}\\d+|EX-[A-Z]+\\d+)$"));
// A plain ü is left out although TitlePattern admits it: it is a letter without a tone, so "Nü" is
// reported and "Nǚ" passes.
const QRegularExpression ToneMark(QStringLiteral("[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙ]"));
const QRegularExpression BracketHeading(QStringLiteral("^【[^】]+】"));
const QRegularExpression PictureName(QStringLiteral("^([A-Z]{2}\\d+|EX-[A-Z]+\\d+)\\.(jpg|gif)$"));

// The Conception Vessel's and the extra points' pictures are GIF files, all others JPEG.
QString pictureExtension(const QString &code)
{
    return code.startsWith(QLatin1String("CV")) || code.startsWith(QLatin1String("EX-")) ? QStringLiteral("gif")
                                                                                         : QStringLiteral("jpg");
}

const std::optional<std::string> &field(const SourceEntry &entry, Column column)
{
    // Static because a reference to it is returned; a plain local would be gone by then. It stays
    // empty, so 编号 would read as NULL here.
    static const std::optional<std::string> number;
    switch (column) {
    case Title:
        return entry.title;
    case Content1:
        return entry.summary;
    case Content2:
        return entry.content;
    case Picture:
        return entry.picture;
    default:
        return number; // a whole number, never text
    }
}

class EntryCheck {
public:
    // The number is the position in the list, counted from 1, not the entry's own 编号, so an entry
    // with a wrong 编号 is still named by its place.
    EntryCheck(const SourceEntry &entry, std::size_t number, std::vector<std::string> &problems)
        : entry_(entry)
        , where_("entry " + std::to_string(number) + " (line " + std::to_string(entry.line) + "): ")
        , problems_(problems)
    {}

    void fault(const QString &what) { problems_.push_back(where_ + what.toStdString()); }

    // The field's text; a NULL is a fault of its own and reads as empty.
    QString text(Column column)
    {
        // Reports on every call, so each column is to be asked for once per entry; checkCodePage
        // goes through field() instead and adds no second NULL fault.
        const auto &value = field(entry_, column);
        if (!value) {
            fault(ColumnNames[column] + QStringLiteral(" is NULL"));
            return {};
        }
        return QString::fromStdString(*value);
    }

private:
    const SourceEntry &entry_;
    std::string where_;
    std::vector<std::string> &problems_;
};

struct TitleParts {
    QString name; // empty when the title is not of the form
    QString code;
};

// Splits a title by the groups of TitlePattern: "合谷 Hégǔ LI4" gives 合谷 and LI4. A title not of the
// form gives two empty strings, at which the caller skips the comparisons with the picture's code
// and 【穴名】.
TitleParts checkTitle(EntryCheck &check, const QString &title)
{
    // UTF-32 has one unit per code point; the QString's own size() would count a Han character
    // outside the basic plane twice. A title that is too long is still parsed.
    if (title.toUcs4().size() > MaxTitleLength)
        check.fault(QStringLiteral("标题 \"%1\" is longer than %2 characters").arg(title).arg(MaxTitleLength));
    const QRegularExpressionMatch match = TitlePattern.match(title);
    if (!match.hasMatch()) {
        check.fault(QStringLiteral("标题 \"%1\" is not \"汉字 pīnyīn CODE\" (Chinese name, pinyin, point code, "
                                   "one blank between)")
                        .arg(title));
        return {};
    }
    if (!match.captured(2).contains(ToneMark))
        check.fault(QStringLiteral("标题 \"%1\": the pinyin carries no tone mark").arg(title));
    return {match.captured(1), match.captured(3)};
}

// The lines: each ends in "<br>" and CR LF (the last in neither) and starts
// with a heading, or, in 【主治】 and 【刺灸法】, with a numbered item.
void checkLines(EntryCheck &check, const QString &content)
{
    // Each proper break holds one "<br>", one CR and one LF, so a higher count of any of them
    // betrays a stray piece. "<br>" with LF alone gives 0 proper breaks and fails both tests; CR
    // LF alone fails only the second.
    const qsizetype breaks = content.count(LineBreak);
    if (content.count(Break) != breaks)
        check.fault(QStringLiteral("内容2: a \"<br>\" is not followed by CR LF"));
    if (content.count(u'\r') != breaks || content.count(u'\n') != breaks)
        check.fault(QStringLiteral("内容2: a line break is not \"<br>\" and CR LF"));
    // Carried from line to line, since a numbered item belongs to the last heading seen. Empty
    // before the first heading, so an item there is refused too.
    QString heading;
    // A break at the very end leaves an empty last line, which is reported as starting with
    // neither.
    for (const QString &line : content.split(LineBreak)) {
        const QRegularExpressionMatch leading = BracketHeading.match(line);
        if (leading.hasMatch()) {
            heading = leading.captured(0);
        } else if (!NumberedItem.match(line).hasMatch()) {
            check.fault(QStringLiteral("内容2: the line \"%1\" starts with neither a heading nor a numbered item")
                            .arg(line.left(20)));
        } else if (!ItemisedHeadings.contains(heading)) {
            check.fault(QStringLiteral("内容2: a numbered item starts a line in %1; only %2 may break their items")
                            .arg(heading, ItemisedHeadings.join(QStringLiteral(" and "))));
        }
    }
}

// The six headings, each once, in order, each after the first starting a
// line; returns the text of 【穴名】.
QString checkContent2(EntryCheck &check, const QString &content)
{
    // The loop below would accept 【穴名】 further in, as it has no earlier heading to compare the
    // first one with.
    if (!content.startsWith(Headings[0]))
        check.fault(QStringLiteral("内容2 does not start with %1").arg(Headings[0]));
    checkLines(check, content);
    qsizetype from = 0;
    QString nameSection;
    for (int i = 0; i < Headings.size(); ++i) {
        // indexOf finds the first occurrence only, so the positions below need exactly one.
        // Otherwise the walk ends and later headings are not looked at.
        if (content.count(Headings[i]) != 1) {
            check.fault(
                QStringLiteral("内容2 holds %1 %2 times, not once").arg(Headings[i]).arg(content.count(Headings[i])));
            return nameSection;
        }
        const qsizetype at = content.indexOf(Headings[i]);
        // With 【定位】 and 【解剖】 swapped, 【定位】 is found at the later place and sets from; 【解剖】 then
        // lies before it.
        if (at < from) {
            check.fault(QStringLiteral("内容2: %1 comes before %2").arg(Headings[i], Headings[i - 1]));
            return nameSection;
        }
        if (i > 0 && content.mid(at - LineBreak.size(), LineBreak.size()) != LineBreak)
            check.fault(QStringLiteral("内容2: %1 is not led by \"<br>\" and CR LF").arg(Headings[i]));
        // A section runs to the break before the next heading, the last one to the end of the
        // text. Without such a break end is -1 and the section takes all the rest; the next round
        // reports the heading concerned.
        const qsizetype end = i + 1 < Headings.size() ? content.indexOf(LineBreak + Headings[i + 1]) : content.size();
        const QString section = content.mid(at + Headings[i].size(), end < 0 ? -1 : end - at - Headings[i].size());
        if (section.trimmed().isEmpty())
            check.fault(QStringLiteral("内容2: %1 is empty").arg(Headings[i]));
        if (i == 0)
            nameSection = section;
        from = at;
    }
    return nameSection;
}

// The title is stored and shown as Unicode and never passes through the code
// page; its pinyin may need capitals with tone marks (Èrjiān), which code
// page 936 lacks.
void checkCodePage(EntryCheck &check, const SourceEntry &entry)
{
    for (const Column column : {Content1, Content2, Picture}) {
        const auto &value = field(entry, column);
        // NULL is left to text(). The search by character runs only when the whole text fails.
        if (!value || Utf8ToAnsi(*value))
            continue;
        // Goes by code points, so a surrogate pair is tried whole. In "胃痛한" the first two convert
        // and 한 is reported as U+D55C.
        for (const uint c : QString::fromStdString(*value).toUcs4()) {
            const char32_t character = c;
            const QString one = QString::fromUcs4(&character, 1);
            if (!Utf8ToAnsi(one.toStdString())) {
                check.fault(QStringLiteral("%1 holds \"%2\" (U+%3), which code page 936 lacks")
                                .arg(ColumnNames[column], one, QString::number(c, 16).toUpper()));
                break;
            }
        }
    }
}

void checkPictureFile(EntryCheck &check, const QString &imagesDir, const QString &picture, const QString &extension)
{
    const QString path = QDir(imagesDir).filePath(picture);
    if (!QFileInfo(path).isFile()) {
        check.fault(QStringLiteral("no picture file %1 among the built pictures").arg(picture));
        return;
    }
    QImageReader reader(path);
    const QByteArray format = reader.format(); // from the content, before reading closes the file
    if (reader.read().isNull()) {
        check.fault(QStringLiteral("the picture %1 does not decode: %2").arg(picture, reader.errorString()));
        return;
    }
    // Qt names the format "jpeg" where the extension is "jpg". A JPEG named EX-HN1.gif decodes
    // well and is caught only here.
    const QByteArray expected = extension == QLatin1String("gif") ? "gif" : "jpeg";
    if (format != expected)
        check.fault(QStringLiteral("the picture %1 is %2, not %3")
                        .arg(picture, QString::fromLatin1(format), QString::fromLatin1(expected)));
}

} // namespace

EditionEntries ReadEditionEntries(const std::filesystem::path &source)
{
    EditionEntries read;
    try {
        EditionSourceReader reader(source);
        while (auto entry = reader.Next())
            read.entries.push_back(std::move(*entry));
    } catch (const SourceError &e) {
        read.problems.push_back(std::string(e.what()) + " (the entries after it are not checked)");
    }
    return read;
}

std::vector<std::string> CheckEdition(const std::vector<SourceEntry> &entries, const EditionExpectations &expected)
{
    std::vector<std::string> problems;
    if (entries.size() != std::size_t(expected.entryCount))
        problems.push_back(std::to_string(entries.size()) + " entries, not " + std::to_string(expected.entryCount));

    // Keyed by file name with extension. The pointers lead into expected.points; if a file is
    // listed twice, emplace keeps the first row.
    std::map<QString, const PointRow *> pointOf;
    for (const PointRow &row : expected.points)
        pointOf.emplace(row.file, &row);

    std::map<QString, int> entryOfName, entryOfCode;
    std::map<QString, int> formats;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SourceEntry &entry = entries[i];
        const std::size_t number = i + 1;
        EntryCheck check(entry, number, problems);

        if (std::size_t(entry.number) != number)
            check.fault(QStringLiteral("编号 is %1, not %2").arg(entry.number).arg(number));
        const auto [name, titleCode] = checkTitle(check, check.text(Title));
        if (!BracketHeading.match(check.text(Content1)).hasMatch())
            check.fault(QStringLiteral("内容1 does not start with a heading in 【】"));
        const QString nameSection = checkContent2(check, check.text(Content2));
        checkCodePage(check, entry);

        const QString picture = check.text(Picture);
        const QRegularExpressionMatch pictureMatch = PictureName.match(picture);
        if (!pictureMatch.hasMatch()) {
            check.fault(QStringLiteral("图片 \"%1\" is not a point code with .jpg or .gif").arg(picture));
            // Without a code nothing below can be compared. The entry's name and format are not
            // recorded either.
            continue;
        }
        const QString code = pictureMatch.captured(1);
        const QString extension = pictureMatch.captured(2);
        ++formats[extension];
        if (extension != pictureExtension(code))
            check.fault(QStringLiteral("图片 %1 should be %2.%3").arg(picture, code, pictureExtension(code)));
        if (!titleCode.isEmpty() && titleCode != code)
            check.fault(QStringLiteral("标题 ends in %1, the picture is %2").arg(titleCode, picture));
        // The brackets are the full-width ones: 合谷（LI4） passes, 合谷(LI4) does not. Other text may
        // stand around it.
        if (!name.isEmpty() && !nameSection.contains(name + QStringLiteral("（") + code + QStringLiteral("）")))
            check.fault(QStringLiteral("【穴名】 \"%1\" does not carry %2（%3）, as the title and the picture name say")
                            .arg(nameSection, name, code));

        // The tuples are copied, so they carry the maps' addresses; maps held by value would lose
        // what is added.
        for (auto [map, key, what] : {std::tuple{&entryOfName, name, QStringLiteral("name")},
                                      std::tuple{&entryOfCode, code, QStringLiteral("code")}}) {
            // Only the name can be empty here. Two titles that do not parse must not count as
            // sharing a name.
            if (key.isEmpty())
                continue;
            // emplace leaves an existing key alone, so a third 合谷 is also told of the first entry,
            // not the second.
            const auto [at, fresh] = map->emplace(key, int(number));
            if (!fresh)
                check.fault(QStringLiteral("the %1 %2 is entry %3's too").arg(what, key).arg(at->second));
        }

        const auto point = pointOf.find(picture);
        if (point == pointOf.end())
            check.fault(QStringLiteral("no row for %1 in the points table").arg(picture));
        else if (point->second->name != name || point->second->code != code)
            check.fault(QStringLiteral("the points table draws %1 as %2 %3, the entry is %4 %5")
                            .arg(picture, point->second->name, point->second->code, name, code));
        if (!expected.imagesDir.isEmpty())
            checkPictureFile(check, expected.imagesDir, picture, extension);
    }
    if (!entries.empty() && (!formats.count(QStringLiteral("jpg")) || !formats.count(QStringLiteral("gif"))))
        problems.push_back("the pictures must include both formats, JPEG and GIF");
    return problems;
}

// Pairs rows and entries by position, so a row missing in the middle sets all after it against the
// wrong entries. Beyond the shorter list only the count fault speaks.
std::vector<std::string> CheckBuiltRows(const std::vector<SourceEntry> &entries,
                                        const std::vector<std::vector<std::string>> &rows, std::string_view key)
{
    std::vector<std::string> problems;
    if (rows.size() != entries.size())
        problems.push_back("the database holds " + std::to_string(rows.size()) + " rows, the source "
                           + std::to_string(entries.size()) + " entries");
    for (std::size_t i = 0; i < std::min(rows.size(), entries.size()); ++i) {
        const SourceEntry &entry = entries[i];
        const std::vector<std::string> &row = rows[i];
        const std::string where =
            "row " + std::to_string(i + 1) + " (source line " + std::to_string(entry.line) + "): ";
        if (row.size() != ColumnNames.size()) {
            problems.push_back(where + std::to_string(row.size()) + " columns, not 5");
            continue;
        }
        // The hex text is deciphered to code page bytes, then turned into UTF-8 to be comparable
        // with the source.
        const std::string deciphered = AnsiToUtf8(DecryptHexText(row[Content2], key));
        // In the order of Column. NULL becomes empty text, as the rows cannot tell the two apart.
        const std::string expected[] = {std::to_string(entry.number), entry.title.value_or(""),
                                        entry.summary.value_or(""), entry.content.value_or(""),
                                        entry.picture.value_or("")};
        for (const Column column : {Number, Title, Content1, Content2, Picture}) {
            const std::string &found = column == Content2 ? deciphered : row[column];
            if (found != expected[column])
                problems.push_back(where + ColumnNames[column].toStdString()
                                   + (column == Content2 ? " deciphers to other text than the source's"
                                                         : " differs from the source: \"" + found + "\""));
        }
    }
    return problems;
}
