# The ad SDK ports (mediation, direct ad network, native-ad holder), their
# journal lines and recording decorators. Above core only: the simulated back
# ends live in src/sim/ads, a phone build's adapters would replace them.
add_library(parkour_sdk_ads STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ad_common/ad_journal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mediation/mediation_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mediation/recording_mediation_sdk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ad_network/ad_network_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ad_network/recording_ad_network_sdk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native_ads/recording_native_ad_sdk.cpp
)
target_include_directories(parkour_sdk_ads PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(parkour_sdk_ads PUBLIC parkour_core)
