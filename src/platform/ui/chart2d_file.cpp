// Chart files: the whole chart as UTF-8 text, one record a line, CR LF.
//
//   VeloranChart 3
//   chart <background> <framed>
//   chartarea <x> <y> <w> <h> <background> <framed>
//   plotarea <left> <top> <right> <bottom> <background> <framed>
//   axiscolor <colour>
//   axis X|Y|Y2 <shown> <title vertical> <min> <max> <origin> <numbers> <grid> <grid colour>
//        <grid pattern> <tick step> "<title>" "<title font>" "<number font>"
//   scale X|Y|Y2 <logarithmic> <grid step> <number step> <crossing value> <numbers vertical>
//                                    (from version 2, the last flag from version 3; one per axis)
//   header|footer <shown> <x> <y> <text colour> <background> <framed> "<font>" "<text>"
//   legend <shown> <x> <y> <vertical> <framed> <transparent> <background> <text colour> "<font>"
//   group <g> <series> <points saved> <legend texts>
//     legendtext "<text>"                        (one per legend text)
//     series <n> <display> <pattern> <width> <line colour> <shape> <size> <symbol colour> <points>
//       <x> <y>                                  (one per point, when the points are saved)
//   labels <count>
//     label <shown> <attach> <g> <series> <point> <x> <y> <offset> <line> <framed>
//           <text colour> <background> "<font>" "<text>"
//   end
//
// Numbers are written by std::to_chars in their shortest exact form, so every
// double (holes at 1e308 included) reads back bit for bit whatever the locale;
// nan and inf are refused (a point without a finite place is written as a hole);
// colours are #AARRGGBB, flags 0 or 1, texts in double quotes with \\ \" \n \r \t.
// The reader checks every record before it touches the chart, so a damaged file
// leaves the chart as it was. It takes only a regular file no larger than the
// chart's limits can need (fileBytesBound), and refuses more series, labels or
// points than the chart holds and texts longer than it shows. Version 1 files
// (without scale records) read with grid and number spacing equal to the tick
// spacing; version 2 files with the numbers of every axis written across.
#include "platform/ui/chart2d.h"
#include "platform/ui/chart2d_screen.h"

#include "platform/run_error.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

namespace {

constexpr int kFileVersion = 3;
constexpr const char* kMagic = "VeloranChart";
// The largest font the font dialog offers, 512 points (683 pixels at 96 dpi):
// a larger one would take gigabytes of glyph images to draw.
constexpr double kMaxFontPoints = 512;
constexpr int kMaxFontPixels = 683;

// --- writing ----------------------------------------------------------------------

class Writer {
public:
    Writer& word(std::string_view w) {
        sep();
        out_ += w;
        return *this;
    }
    Writer& num(double v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return word(std::string_view(buf, size_t(r.ptr - buf)));
    }
    Writer& num(int v) {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return word(std::string_view(buf, size_t(r.ptr - buf)));
    }
    Writer& flag(bool b) { return word(b ? "1" : "0"); }
    Writer& colour(const QColor& c) { return word(c.name(QColor::HexArgb).toStdString()); }
    Writer& font(const QFont& f) { return text(f.toString()); }
    Writer& text(const QString& t) {
        if (t.size() > Chart2D::kMaxTextChars && tooLong_.isNull()) tooLong_ = t;
        sep();
        out_ += '"';
        for (char c : t.toUtf8().toStdString()) {
            switch (c) {
            case '\\': out_ += "\\\\"; break;
            case '"': out_ += "\\\""; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default: out_ += c;
            }
        }
        out_ += '"';
        return *this;
    }
    void endLine() {
        out_ += "\r\n";
        lineStart_ = true;
    }
    const std::string& data() const { return out_; }
    /** The first text longer than a chart shows (null when there was none). */
    const QString& tooLong() const { return tooLong_; }

private:
    void sep() {
        if (!lineStart_) out_ += ' ';
        lineStart_ = false;
    }
    std::string out_;
    bool lineStart_ = true;
    QString tooLong_;
};

// --- reading ----------------------------------------------------------------------

struct FileError {
    QString what;
};

QString tooLongText() { return QStringLiteral("Text länger als %1 Zeichen").arg(Chart2D::kMaxTextChars); }
// A character of a text takes at most 3 bytes in the file (UTF-8 of one
// UTF-16 unit, or an escape of 2): more bytes cannot be a text the chart shows.
constexpr std::size_t kMaxTextBytes = 3 * std::size_t(Chart2D::kMaxTextChars);

struct Token {
    std::string text;
    bool quoted = false;
};

// One record: its tokens, read in order with checks.
class Record {
public:
    Record(std::vector<Token> tokens, int line) : tokens_(std::move(tokens)), line_(line) {}

    [[noreturn]] void fail(const QString& what) const {
        throw FileError{QStringLiteral("Zeile %1: %2").arg(line_).arg(what)};
    }
    const Token& next() {
        if (pos_ >= tokens_.size()) fail(QStringLiteral("Eintrag unvollständig"));
        return tokens_[pos_++];
    }
    std::string word() {
        const Token& t = next();
        if (t.quoted) fail(QStringLiteral("Kennwort erwartet"));
        return t.text;
    }
    void keyword(std::string_view k) {
        if (pos_ >= tokens_.size() || tokens_[pos_].quoted || tokens_[pos_].text != k)
            fail(QStringLiteral("\"%1\" erwartet").arg(QString::fromUtf8(k.data(), qsizetype(k.size()))));
        ++pos_;
    }
    double number() {
        std::string w = word();
        double v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) fail(QStringLiteral("Zahl erwartet"));
        if (!std::isfinite(v)) fail(QStringLiteral("endliche Zahl erwartet"));
        return v;
    }
    int integer(int lo, int hi) {
        std::string w = word();
        int v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) fail(QStringLiteral("ganze Zahl erwartet"));
        if (v < lo || v > hi) fail(QStringLiteral("Wert %1 außerhalb %2..%3").arg(v).arg(lo).arg(hi));
        return v;
    }
    bool flag() { return integer(0, 1) == 1; }
    /** A count of `what` the chart holds at most `most` of. */
    int count(int most, const QString& what) {
        const int n = integer(0, std::numeric_limits<int>::max());
        if (n > most) fail(QStringLiteral("%1 %2, höchstens %3").arg(n).arg(what).arg(most));
        return n;
    }
    QColor colour() {
        std::string w = word();
        unsigned argb = 0;
        if (w.size() != 9 || w[0] != '#') fail(QStringLiteral("Farbe erwartet"));
        auto r = std::from_chars(w.data() + 1, w.data() + w.size(), argb, 16);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) fail(QStringLiteral("Farbe erwartet"));
        return QColor::fromRgba(argb);
    }
    QString text() {
        const Token& t = next();
        if (!t.quoted) fail(QStringLiteral("Text in Anführungszeichen erwartet"));
        QString s = QString::fromUtf8(t.text.data(), qsizetype(t.text.size()));
        if (s.size() > Chart2D::kMaxTextChars) fail(tooLongText());
        return s;
    }
    // QFont::fromString takes a non-number for a size without complaint: the
    // numeric fields (all after the family, up to an optional style name) are checked first.
    QFont font() {
        QString s = text();
        const QStringList fields = s.split(QLatin1Char(','));
        bool ok = fields.size() >= 2;
        for (qsizetype i = 1; ok && i < fields.size() && i < 16; ++i) fields[i].toDouble(&ok);
        QFont f;
        if (!ok || !f.fromString(s)) fail(QStringLiteral("Schriftangabe unlesbar"));
        if (f.pointSizeF() > kMaxFontPoints || f.pixelSize() > kMaxFontPixels)
            fail(QStringLiteral("Schrift größer als %1 Punkt").arg(kMaxFontPoints));
        return f;
    }
    int line() const { return line_; }
    void done() const {
        if (pos_ != tokens_.size()) fail(QStringLiteral("überzählige Angaben"));
    }

private:
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int line_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : data_(bytes) {}

    /** The next non-empty record; fails at the end of the file. */
    Record record() {
        while (pos_ < data_.size()) {
            size_t end = data_.find('\n', pos_);
            if (end == std::string_view::npos) end = data_.size();
            std::string_view line = data_.substr(pos_, end - pos_);
            pos_ = end + 1;
            ++line_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            std::vector<Token> tokens = split(line);
            if (!tokens.empty()) return Record(std::move(tokens), line_);
        }
        throw FileError{QStringLiteral("Datei endet vorzeitig (Zeile %1)").arg(line_)};
    }
    bool atEnd() {
        while (pos_ < data_.size()) {
            char c = data_[pos_];
            if (c != ' ' && c != '\r' && c != '\n' && c != '\t') return false;
            ++pos_;
        }
        return true;
    }

private:
    std::vector<Token> split(std::string_view line) {
        std::vector<Token> out;
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            Token t;
            if (c == '"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\\') {
                        if (i >= line.size()) break;
                        char e = line[i++];
                        switch (e) {
                        case 'n': t.text += '\n'; break;
                        case 'r': t.text += '\r'; break;
                        case 't': t.text += '\t'; break;
                        case '\\':
                        case '"': t.text += e; break;
                        default: throw FileError{QStringLiteral("Zeile %1: unbekanntes Zeichen nach \\").arg(line_)};
                        }
                    } else {
                        t.text += d;
                    }
                    // Stopped here, not after a megabyte of one line.
                    if (t.text.size() > kMaxTextBytes)
                        throw FileError{QStringLiteral("Zeile %1: %2").arg(line_).arg(tooLongText())};
                }
                if (!closed) throw FileError{QStringLiteral("Zeile %1: Text ohne schließendes \"").arg(line_)};
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"') t.text += line[i++];
            }
            out.push_back(std::move(t));
        }
        return out;
    }

    std::string_view data_;
    size_t pos_ = 0;
    int line_ = 0;
};

// Everything a file holds, read in full before the chart is touched.
struct FileSeries {
    SeriesDisplay display = SeriesDisplay::Shown;
    SeriesStyle style;
    std::vector<double> xs, ys;
};
struct FileGroup {
    std::vector<FileSeries> series;
    QStringList legend;
    bool dataSaved = true;
};
struct FileAxis {
    int line = 0; // of its axis record
    bool shown = true, titleVertical = false, grid = true;
    double min = 0, max = 1, tickStep = 0, gridStep = 0, numberStep = 0, originAt = 0;
    bool logarithmic = false, numbersVertical = false;
    Origin origin = Origin::AtMinimum;
    int numbers = 2;
    QColor gridColor;
    LinePattern gridPattern = LinePattern::Dotted;
    QString title;
    QFont titleFont, numberFont;
};
struct FileChart {
    QColor chartBackground, chartAreaBackground, plotBackground, axisColor;
    bool chartFramed = false, chartAreaFramed = false, plotFramed = true;
    QRect chartArea;
    QMargins plotMargins;
    std::array<FileAxis, 3> axes;
    ChartText header, footer;
    LegendStyle legend;
    std::array<FileGroup, Chart2D::kGroups> groups;
    std::vector<ChartLabel> labels;
};

const char* axisName(int a) { return a == 0 ? "X" : a == 1 ? "Y" : "Y2"; }

ChartText readText(Record& r) {
    ChartText t;
    t.shown = r.flag();
    int x = r.integer(-100000, 100000);
    int y = r.integer(-100000, 100000);
    t.location = QPoint(x, y);
    t.textColor = r.colour();
    t.background = r.colour();
    t.framed = r.flag();
    t.font = r.font();
    t.text = r.text();
    r.done();
    return t;
}

void writeText(Writer& w, const char* key, const ChartText& t) {
    w.word(key).flag(t.shown).num(t.location.x()).num(t.location.y()).colour(t.textColor).colour(t.background);
    w.flag(t.framed).font(t.font).text(t.text).endLine();
}

FileChart parse(std::string_view bytes, const Chart2D::AxisRangeCheck& check, const Chart2D::FileLimits& limits) {
    Reader in(bytes);
    FileChart f;
    int version = 0;
    {
        Record r = in.record();
        r.keyword(kMagic);
        version = r.integer(0, 1000000);
        if (version < 1 || version > kFileVersion)
            r.fail(QStringLiteral("Dateiversion %1 wird nicht unterstützt").arg(version));
        r.done();
    }
    {
        Record r = in.record();
        r.keyword("chart");
        f.chartBackground = r.colour();
        f.chartFramed = r.flag();
        r.done();
    }
    {
        Record r = in.record();
        r.keyword("chartarea");
        int x = r.integer(-100000, 100000), y = r.integer(-100000, 100000);
        int w = r.integer(-100000, 100000), h = r.integer(-100000, 100000);
        f.chartArea = QRect(x, y, w, h);
        f.chartAreaBackground = r.colour();
        f.chartAreaFramed = r.flag();
        r.done();
    }
    {
        Record r = in.record();
        r.keyword("plotarea");
        int m[4];
        for (int& v : m) v = r.integer(-1, 100000);
        f.plotMargins = QMargins(m[0], m[1], m[2], m[3]);
        f.plotBackground = r.colour();
        f.plotFramed = r.flag();
        r.done();
    }
    {
        Record r = in.record();
        r.keyword("axiscolor");
        f.axisColor = r.colour();
        r.done();
    }
    for (int a = 0; a < 3; ++a) {
        Record r = in.record();
        r.keyword("axis");
        r.keyword(axisName(a));
        FileAxis& ax = f.axes[a];
        ax.line = r.line();
        ax.shown = r.flag();
        ax.titleVertical = r.flag();
        ax.min = r.number();
        ax.max = r.number();
        ax.origin = Origin(r.integer(1, version >= 2 ? 4 : 3));
        ax.numbers = r.integer(0, 100);
        ax.grid = r.flag();
        ax.gridColor = r.colour();
        ax.gridPattern = LinePattern(r.integer(1, 7));
        ax.tickStep = r.number();
        ax.title = r.text();
        ax.titleFont = r.font();
        ax.numberFont = r.font();
        r.done();
        ax.gridStep = ax.numberStep = ax.tickStep;
    }
    for (int a = 0; a < 3 && version >= 2; ++a) {
        Record r = in.record();
        r.keyword("scale");
        r.keyword(axisName(a));
        FileAxis& ax = f.axes[a];
        ax.logarithmic = r.flag();
        ax.gridStep = r.number();
        ax.numberStep = r.number();
        ax.originAt = r.number();
        if (version >= 3) ax.numbersVertical = r.flag();
        r.done();
    }
    for (int a = 0; a < 3 && check; ++a) {
        const FileAxis& ax = f.axes[a];
        const QString refused = check(ChartAxis(a), {ax.min, ax.max, ax.logarithmic});
        if (!refused.isEmpty()) throw FileError{QStringLiteral("Zeile %1: %2").arg(ax.line).arg(refused)};
    }
    {
        Record r = in.record();
        r.keyword("header");
        f.header = readText(r);
    }
    {
        Record r = in.record();
        r.keyword("footer");
        f.footer = readText(r);
    }
    {
        Record r = in.record();
        r.keyword("legend");
        LegendStyle& l = f.legend;
        l.shown = r.flag();
        int x = r.integer(-100000, 100000), y = r.integer(-100000, 100000);
        l.location = QPoint(x, y);
        l.vertical = r.flag();
        l.framed = r.flag();
        l.transparent = r.flag();
        l.background = r.colour();
        l.textColor = r.colour();
        l.font = r.font();
        r.done();
    }
    int pointsInAll = 0;
    for (int g = 1; g <= Chart2D::kGroups; ++g) {
        FileGroup& grp = f.groups[g - 1];
        Record r = in.record();
        r.keyword("group");
        if (r.integer(1, Chart2D::kGroups) != g) r.fail(QStringLiteral("Gruppe %1 erwartet").arg(g));
        const int most = limits.series[size_t(g - 1)];
        int count = r.count(most, QStringLiteral("Reihen in Gruppe %1").arg(g));
        grp.dataSaved = r.flag();
        int texts = r.count(most, QStringLiteral("Legendentexte in Gruppe %1").arg(g));
        r.done();
        for (int i = 0; i < texts; ++i) {
            Record t = in.record();
            t.keyword("legendtext");
            grp.legend << t.text();
            t.done();
        }
        grp.series.resize(size_t(count));
        for (int s = 1; s <= count; ++s) {
            FileSeries& ser = grp.series[size_t(s - 1)];
            Record sr = in.record();
            sr.keyword("series");
            if (sr.integer(1, count) != s) sr.fail(QStringLiteral("Reihe %1 erwartet").arg(s));
            ser.display = SeriesDisplay(sr.integer(1, 3));
            ser.style.pattern = LinePattern(sr.integer(1, 7));
            ser.style.lineWidth = sr.integer(0, 100);
            ser.style.lineColor = sr.colour();
            ser.style.shape = SymbolShape(sr.integer(1, 13));
            ser.style.symbolSize = sr.integer(0, 1000);
            ser.style.symbolColor = sr.colour();
            int points = grp.dataSaved ? sr.count(limits.seriesPoints, QStringLiteral("Punkte in Reihe %1").arg(s))
                                       : sr.integer(0, 0);
            if (points > limits.points - pointsInAll)
                sr.fail(QStringLiteral("mehr als %1 Punkte in allen Reihen").arg(limits.points));
            pointsInAll += points;
            sr.done();
            // Grows with the lines actually read: a damaged count cannot claim memory.
            for (int p = 0; p < points; ++p) {
                Record pr = in.record();
                ser.xs.push_back(pr.number());
                ser.ys.push_back(pr.number());
                pr.done();
            }
        }
    }
    {
        Record r = in.record();
        r.keyword("labels");
        int count = r.count(limits.labels, QStringLiteral("Beschriftungen"));
        r.done();
        for (int n = 0; n < count; ++n) {
            Record lr = in.record();
            lr.keyword("label");
            ChartLabel l;
            l.shown = lr.flag();
            l.attach = lr.integer(0, 1) == 0 ? ChartLabel::Attach::DataIndex : ChartLabel::Attach::DataCoord;
            l.group = lr.integer(0, 1000000);
            l.series = lr.integer(0, 1000000);
            l.point = lr.integer(0, std::numeric_limits<int>::max());
            l.x = lr.number();
            l.y = lr.number();
            l.offset = lr.integer(-100000, 100000);
            l.connected = lr.flag();
            l.framed = lr.flag();
            l.textColor = lr.colour();
            l.background = lr.colour();
            l.font = lr.font();
            l.text = lr.text();
            lr.done();
            f.labels.push_back(l);
        }
    }
    {
        Record r = in.record();
        r.keyword("end");
        r.done();
    }
    if (!in.atEnd()) throw FileError{QStringLiteral("Angaben nach dem Dateiende")};
    return f;
}

} // namespace

// The bound follows the writer, record by record:
// - the words of a record other than its texts take at most 256 bytes: the
//   longest, a label, has 14 of them, the longest a number of 24 characters
//   ("-2.2250738585072014e-308", std::to_chars' shortest form), each with a
//   blank before it, and the line end;
// - a text takes at most 3 bytes a character (one UTF-16 unit in UTF-8, or an
//   escape of 2 bytes), its two quotes and a blank;
// - a point takes one line of two numbers: 24 + 1 + 24 + 2 bytes;
// - there are 18 records besides the series, legend texts and labels (the
//   version, chart, chart area, plot area, axis colour, 3 axes, 3 scales,
//   header, footer, legend, 2 groups, the label count and the end), and 14
//   texts in them (3 axes with a title and two fonts, header and footer with a
//   font and a text, the legend's font); a legend text is a record with one
//   text, at most one per series; a label a record with a font and a text.
std::uintmax_t Chart2D::fileBytesBound(const FileLimits& limits) {
    constexpr std::uintmax_t kRecordBytes = 256, kPointBytes = 24 + 1 + 24 + 2;
    constexpr std::uintmax_t kTextBytes = 3 * std::uintmax_t(kMaxTextChars) + 3;
    std::uintmax_t series = 0;
    for (int n : limits.series) series += std::uintmax_t(std::max(n, 0));
    const std::uintmax_t labels = std::uintmax_t(std::max(limits.labels, 0));
    const std::uintmax_t records = 18 + series + series + labels;
    const std::uintmax_t texts = 14 + series + 2 * labels;
    return records * kRecordBytes + texts * kTextBytes + std::uintmax_t(std::max(limits.points, 0)) * kPointBytes;
}

bool Chart2D::saveFile(const QString& path, QString* error) {
    Writer w;
    w.word(kMagic).num(kFileVersion).endLine();
    w.word("chart").colour(chartBackground_).flag(chartFramed_).endLine();
    w.word("chartarea").num(chartArea_.x()).num(chartArea_.y()).num(chartArea_.width()).num(chartArea_.height());
    w.colour(chartAreaBackground_).flag(chartAreaFramed_).endLine();
    w.word("plotarea").num(plotMargins_.left()).num(plotMargins_.top()).num(plotMargins_.right());
    w.num(plotMargins_.bottom()).colour(plotBackground_).flag(plotFramed_).endLine();
    w.word("axiscolor").colour(axisColor_).endLine();
    for (int a = 0; a < 3; ++a) {
        ChartAxis ax = ChartAxis(a);
        w.word("axis").word(axisName(a)).flag(axisShown(ax)).flag(axisTitleVertical(ax));
        w.num(axisMin(ax)).num(axisMax(ax)).num(int(origin(ax))).num(numberPlacement(ax)).flag(gridShown(ax));
        w.colour(gridColor(ax)).num(int(gridPattern(ax))).num(tickSpacing(ax)).text(axisTitle(ax));
        w.font(axisTitleFont(ax)).font(axisNumberFont(ax)).endLine();
    }
    for (int a = 0; a < 3; ++a) {
        const AxisState& st = axes_[a];
        w.word("scale").word(axisName(a)).flag(st.logarithmic).num(st.gridStep).num(st.numberStep).num(st.originAt);
        w.flag(st.numbersVertical).endLine();
    }
    writeText(w, "header", header_);
    writeText(w, "footer", footer_);
    w.word("legend").flag(legend_.shown).num(legend_.location.x()).num(legend_.location.y()).flag(legend_.vertical);
    w.flag(legend_.framed).flag(legend_.transparent).colour(legend_.background).colour(legend_.textColor);
    w.font(legend_.font).endLine();
    for (int g = 1; g <= kGroups; ++g) {
        const Group& grp = group(g);
        const bool withData = dataSaved_[g - 1];
        w.word("group").num(g).num(int(grp.series.size())).flag(withData).num(int(grp.labels.size())).endLine();
        for (const QString& t : grp.labels) w.word("legendtext").text(t).endLine();
        for (int s = 1; s <= int(grp.series.size()); ++s) {
            const Series& ser = grp.series[s - 1];
            const SeriesStyle& st = ser.style;
            w.word("series").num(s).num(int(ser.display)).num(int(st.pattern)).num(st.lineWidth).colour(st.lineColor);
            w.num(int(st.shape)).num(st.symbolSize).colour(st.symbolColor).num(withData ? int(ser.xs.size()) : 0);
            w.endLine();
            // A point without a finite place is a hole, and is written as one.
            if (withData)
                for (size_t i = 0; i < ser.xs.size(); ++i) {
                    const bool finite = std::isfinite(ser.xs[i]) && std::isfinite(ser.ys[i]);
                    w.num(std::isfinite(ser.xs[i]) ? ser.xs[i] : 0.0).num(finite ? ser.ys[i] : kChartHole).endLine();
                }
        }
    }
    w.word("labels").num(labelCount()).endLine();
    for (const ChartLabel& l : labels_) {
        w.word("label").flag(l.shown).num(l.attach == ChartLabel::Attach::DataIndex ? 0 : 1).num(l.group);
        w.num(l.series).num(l.point).num(l.x).num(l.y).num(l.offset).flag(l.connected).flag(l.framed);
        w.colour(l.textColor).colour(l.background).font(l.font).text(l.text).endLine();
    }
    w.word("end").endLine();
    const QString name = QFileInfo(path).fileName();
    // What the reader would refuse is not written.
    if (!w.tooLong().isNull()) {
        if (error)
            *error = QStringLiteral("Die Diagrammdatei \"%1\" wird nicht geschrieben: der Text \"%2 ...\" ist länger als %3 "
                                    "Zeichen, den längsten, den ein Diagramm zeigt.")
                         .arg(name, w.tooLong().left(40))
                         .arg(kMaxTextChars);
        return false;
    }

    // The replacing writer: a failed save never spoils an existing file.
    try {
        vel::writeFileReplacing(path.toStdString(), w.data());
    } catch (const vel::RunError& e) {
        if (error) *error = QStringLiteral("Die Diagrammdatei \"%1\" kann nicht geschrieben werden: %2")
                                .arg(name, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool Chart2D::loadFile(const QString& path, QString* error, const AxisRangeCheck& check) {
    return loadFile(path, error, check, FileLimits{});
}

struct ChartFileContents {
    FileChart chart;
    /** The points of each saved series as the plot takes them, by group. */
    std::array<std::vector<QSharedPointer<QCPCurveDataContainer>>, Chart2D::kGroups> points;
};

bool Chart2D::loadFile(const QString& path, QString* error, const AxisRangeCheck& check, const FileLimits& limits) {
    const std::shared_ptr<ChartFileContents> read = readFile(path, error, check, limits);
    if (!read) return false;
    applyFile(std::move(*read));
    return true;
}

std::shared_ptr<ChartFileContents> Chart2D::readFile(const QString& path, QString* error, const AxisRangeCheck& check,
                                                     const FileLimits& limits) {
    const QString name = QFileInfo(path).fileName();
    // A regular file only (a pipe would block, a device never end), and no
    // larger than a chart within the limits can be: refused before it is read.
    std::string bytes;
    try {
        bytes = vel::readFileBytes(path.toStdString(), vel::FileLimit{fileBytesBound(limits), "eine Diagrammdatei"});
    } catch (const vel::RunError& e) {
        if (error) *error = QStringLiteral("Die Diagrammdatei \"%1\" kann nicht geladen werden: %2").arg(name, QString::fromUtf8(e.what()));
        return nullptr;
    }
    auto read = std::make_shared<ChartFileContents>();
    try {
        read->chart = parse(bytes, check, limits);
    } catch (const FileError& e) {
        if (error) *error = QStringLiteral("Die Datei \"%1\" ist keine lesbare Diagrammdatei (%2).").arg(name, e.what);
        return nullptr;
    }
    for (int g = 0; g < kGroups; ++g) {
        const FileGroup& fg = read->chart.groups[std::size_t(g)];
        if (!fg.dataSaved) continue;
        for (const FileSeries& fs : fg.series) read->points[std::size_t(g)].push_back(curvePoints(fs.xs, fs.ys));
    }
    return read;
}

void Chart2D::applyFile(ChartFileContents&& contents) {
    FileChart& f = contents.chart;
    const bool wasOn = repaint_;
    setRepaint(false);
    zoomDragging_ = false;
    zoomUndo_.clear();
    setChartBackground(f.chartBackground);
    setChartFramed(f.chartFramed);
    setChartArea(f.chartArea);
    setChartAreaBackground(f.chartAreaBackground);
    setChartAreaFramed(f.chartAreaFramed);
    setPlotMargins(f.plotMargins);
    setPlotBackground(f.plotBackground);
    setPlotFramed(f.plotFramed);
    setAxisColor(f.axisColor);
    for (int a = 0; a < 3; ++a) {
        const FileAxis& fa = f.axes[a];
        ChartAxis ax = ChartAxis(a);
        setAxisShown(ax, fa.shown);
        setAxisTitleVertical(ax, fa.titleVertical);
        setAxisNumbersVertical(ax, fa.numbersVertical);
        setAxisTitle(ax, fa.title);
        setAxisRange(ax, fa.min, fa.max); // Y first sets Y2, then Y2 takes its own
        setOrigin(ax, fa.origin);
        setNumberPlacement(ax, fa.numbers);
        setGridShown(ax, fa.grid);
        setGridColor(ax, fa.gridColor);
        setGridPattern(ax, fa.gridPattern);
        setTickSpacing(ax, fa.tickStep);
        setGridStep(ax, fa.gridStep);
        setNumberStep(ax, fa.numberStep);
        setOriginValue(ax, fa.originAt);
        setLogarithmic(ax, fa.logarithmic);
        setAxisTitleFont(ax, fa.titleFont);
        setAxisNumberFont(ax, fa.numberFont);
    }
    setHeader(f.header);
    setFooter(f.footer);
    // a file holds no subtitle: one shown before belongs to the chart replaced
    subtitle_.text.clear();
    subtitle_.shown = false;
    setLegend(f.legend);
    for (int g = 1; g <= kGroups; ++g) {
        FileGroup& fg = f.groups[g - 1];
        setSeriesCount(g, int(fg.series.size()));
        for (int s = 1; s <= int(fg.series.size()); ++s) {
            FileSeries& fs = fg.series[s - 1];
            if (fg.dataSaved) {
                setData(g, s, std::move(fs.xs), std::move(fs.ys));
                const auto& points = contents.points[std::size_t(g - 1)];
                if (std::size_t(s) <= points.size()) {
                    series(g, s).curve->setData(points[std::size_t(s - 1)]);
                    series(g, s).dataDirty = false;
                }
            }
            setDisplay(g, s, fs.display);
            setStyle(g, s, fs.style);
        }
        group(g).labels = fg.legend;
        dataSaved_[g - 1] = fg.dataSaved;
    }
    labels_ = f.labels;
    changed();
    setRepaint(wasOn);
}

} // namespace plat
