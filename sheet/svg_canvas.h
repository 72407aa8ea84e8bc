#pragma once
// SVG elements in millimetres of paper, written as well-formed XML into a string. Looks come
// from the document's style sheet, by class.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::sheet {

struct PaperPoint {
    double x;
    double y;
};

class SvgCanvas {
public:
    // Opens the <svg> element: width × height millimetres, with a title for readers.
    SvgCanvas(std::string& out, double width, double height, std::string_view title);
    ~SvgCanvas();  // closes it
    SvgCanvas(const SvgCanvas&) = delete;
    SvgCanvas& operator=(const SvgCanvas&) = delete;

    void line(PaperPoint from, PaperPoint to, std::string_view cssClass);
    void polyline(const std::vector<PaperPoint>& points, std::string_view cssClass);
    void polygon(const std::vector<PaperPoint>& points, std::string_view cssClass);
    void rectangle(PaperPoint corner, double width, double height, std::string_view cssClass);
    void circle(PaperPoint centre, double radius, std::string_view cssClass);

    enum class Anchor { Start, Middle, End };
    // content: already SVG markup (see label()); rotated by degrees about its anchor point.
    void text(PaperPoint at, std::string_view content, Anchor anchor, std::string_view cssClass = "",
              double degrees = 0);

    // A symbol set by splitSymbol (name in the symbol class, lowered index) and plain text
    // after it, as text content: label("Hd", " = 33").
    static std::string label(std::string_view symbol, std::string_view after);

private:
    void number(double value);
    void attribute(std::string_view name, double value);  // ` name="value"`
    void points(const std::vector<PaperPoint>& points);
    void classAttribute(std::string_view cssClass);

    std::string& out_;
};

}  // namespace veltrane::sheet
