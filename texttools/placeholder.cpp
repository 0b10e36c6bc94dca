namespace hc::texttools {
}
