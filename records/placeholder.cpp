namespace hc::platform {
}
