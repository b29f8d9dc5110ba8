// The drawing context's operations, each a short sequence of engine calls.
#include "renderer/context.h"

#include "renderer/engine/engine_2d.h"

namespace corvan::renderer {

using engine::DrawPathFlag;
using engine::EllipseDirection;

// Puts a small drawing interface over the 2D engine. An image describes the caller's memory, a
// context attaches an engine to it, and each drawing call becomes path and draw calls on that
// engine. The engine holds one current path, which the fill shapes replace, so a path under
// construction must be stroked before a shape is filled.
Image NewImage(std::span<uint8_t> bytes, int width, int height, int stride) {
  Image image;
  image.rows.Attach(bytes, width, height, stride);
  image.Data = bytes;
  image.width = width;
  image.height = height;
  return image;
}

std::unique_ptr<Context> NewContextForImage(const Image* image) {
  return NewContextForImageWithOptions(image, ContextOptions{});
}

std::unique_ptr<Context> NewContextForImageWithOptions(const Image* image,
                                                       const ContextOptions& options) {
  if (image == nullptr) return nullptr;
  // The constructor is private and open only to this friend function, so std::make_unique could
  // not call it.
  std::unique_ptr<Context> context(new Context(*image));
  context->engine_->SetPlainBlendPrecision(options.HighPrecisionPlainBlend
                                               ? engine::PlainBlendPrecision::High
                                               : engine::PlainBlendPrecision::Standard);
  context->engine_->Attach(image->Data, image->width, image->height, image->rows.Stride());
  // Attaching resets the drawing state and leaves the fill white, so the black defaults have to be
  // set afterwards.
  context->engine_->FillColor(Black);
  context->engine_->LineColor(Black);
  context->engine_->LineWidth(1);
  return context;
}

// The image is copied, but its span still points at the caller's bytes, which must outlive the
// context.
Context::Context(const Image& image)
    : engine_(std::make_unique<engine::Engine2D>()),
      image_(image),
      width_(image.width),
      height_(image.height) {}

// Defined here because the header only declares Engine2D, and unique_ptr needs the complete type
// to delete it.
Context::~Context() = default;

void Context::Clear(const Color& c) { engine_->ClearAll(c); }

void Context::SetColor(const Color& c) {
  engine_->FillColor(c);
  engine_->LineColor(c);
}

void Context::SetStrokeColor(const Color& c) { engine_->LineColor(c); }

void Context::SetLineWidth(double w) {
  lineWidth_ = w;
  engine_->LineWidth(w);
}

void Context::BeginPath() { engine_->ResetPath(); }
void Context::MoveTo(double x, double y) { engine_->MoveTo(x, y); }
void Context::LineTo(double x, double y) { engine_->LineTo(x, y); }
void Context::Stroke() { engine_->DrawPath(DrawPathFlag::StrokeOnly); }

// The rectangle stays behind as the current path, so a following Stroke() would outline it.
void Context::FillRectangle(double x, double y, double w, double h) {
  engine_->ResetPath();
  engine_->MoveTo(x, y);
  engine_->LineTo(x + w, y);
  engine_->LineTo(x + w, y + h);
  engine_->LineTo(x, y + h);
  engine_->ClosePolygon();
  engine_->DrawPath(DrawPathFlag::FillOnly);
}

void Context::FillRoundedRectangle(double x, double y, double w, double h, double r) {
  engine_->ResetPath();
  engine_->AddRoundedRect(x, y, x + w, y + h, r);
  engine_->DrawPath(DrawPathFlag::FillOnly);
}

void Context::FillCircle(double cx, double cy, double r) {
  engine_->ResetPath();
  engine_->AddEllipse(cx, cy, r, r, EllipseDirection::CCW);
  engine_->DrawPath(DrawPathFlag::FillOnly);
}

}  // namespace corvan::renderer
