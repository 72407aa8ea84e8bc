#include "sheet/svg_canvas.h"

#include <charconv>
#include <cmath>

#include "sheet/html_text.h"
#include "sheet/symbol.h"

namespace veltrane::sheet {

SvgCanvas::SvgCanvas(std::string& out, double width, double height, std::string_view title) : out_(out) {
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    number(width);
    out_ += "mm\" height=\"";
    number(height);
    out_ += "mm\" viewBox=\"0 0 ";
    number(width);
    out_ += ' ';
    number(height);
    out_ += "\" role=\"img\"><title>";
    appendText(out_, title);
    out_ += "</title>\n";
}

SvgCanvas::~SvgCanvas() { out_ += "</svg>\n"; }

// Hundredths of a millimetre are finer than any printer draws.
void SvgCanvas::number(double value) {
    char text[32];
    const double rounded = std::round(value * 100) / 100;
    out_.append(text, std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded).ptr);
}

void SvgCanvas::attribute(std::string_view name, double value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    number(value);
    out_ += '"';
}

void SvgCanvas::classAttribute(std::string_view cssClass) {
    if (cssClass.empty()) return;
    out_ += " class=\"";
    out_ += cssClass;
    out_ += '"';
}

void SvgCanvas::points(const std::vector<PaperPoint>& list) {
    out_ += " points=\"";
    bool first = true;
    for (const PaperPoint& p : list) {
        if (!first) out_ += ' ';
        first = false;
        number(p.x);
        out_ += ',';
        number(p.y);
    }
    out_ += '"';
}

void SvgCanvas::line(PaperPoint from, PaperPoint to, std::string_view cssClass) {
    out_ += "<line";
    attribute("x1", from.x);
    attribute("y1", from.y);
    attribute("x2", to.x);
    attribute("y2", to.y);
    classAttribute(cssClass);
    out_ += "/>\n";
}

void SvgCanvas::polyline(const std::vector<PaperPoint>& list, std::string_view cssClass) {
    out_ += "<polyline";
    points(list);
    classAttribute(cssClass);
    out_ += "/>\n";
}

void SvgCanvas::polygon(const std::vector<PaperPoint>& list, std::string_view cssClass) {
    out_ += "<polygon";
    points(list);
    classAttribute(cssClass);
    out_ += "/>\n";
}

void SvgCanvas::rectangle(PaperPoint corner, double width, double height, std::string_view cssClass) {
    out_ += "<rect";
    attribute("x", corner.x);
    attribute("y", corner.y);
    attribute("width", width);
    attribute("height", height);
    classAttribute(cssClass);
    out_ += "/>\n";
}

void SvgCanvas::circle(PaperPoint centre, double radius, std::string_view cssClass) {
    out_ += "<circle";
    attribute("cx", centre.x);
    attribute("cy", centre.y);
    attribute("r", radius);
    classAttribute(cssClass);
    out_ += "/>\n";
}

void SvgCanvas::text(PaperPoint at, std::string_view content, Anchor anchor, std::string_view cssClass,
                     double degrees) {
    out_ += "<text";
    attribute("x", at.x);
    attribute("y", at.y);
    if (anchor != Anchor::Start) out_ += anchor == Anchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    if (degrees != 0) {
        out_ += " transform=\"rotate(";
        number(degrees);
        out_ += ' ';
        number(at.x);
        out_ += ' ';
        number(at.y);
        out_ += ")\"";
    }
    classAttribute(cssClass);
    out_ += '>';
    out_ += content;
    out_ += "</text>\n";
}

std::string SvgCanvas::label(std::string_view symbol, std::string_view after) {
    const SymbolParts parts = splitSymbol(symbol);
    std::string markup = "<tspan class=\"symbol\">";
    appendText(markup, parts.name);
    markup += "</tspan>";
    const bool lowered = !parts.index.empty();
    if (lowered) {
        markup += "<tspan class=\"index\" dy=\"0.6\">";
        appendText(markup, parts.index);
        markup += "</tspan>";
    }
    if (!after.empty()) {
        // Back up to the line after the index.
        markup += lowered ? "<tspan dy=\"-0.6\">" : "<tspan>";
        appendText(markup, after);
        markup += "</tspan>";
    }
    return markup;
}

}  // namespace veltrane::sheet
