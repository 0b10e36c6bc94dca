// The widget library grows here; this unit keeps the target non-empty.
namespace hc::ui {
}
