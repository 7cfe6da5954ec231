# The project's libraries in layer order, from the bottom up (the order of
# the README's layout table), each with the project libraries it may link
# directly. The configuration stops on a link that is not listed here, on a
# library that is not, and on a list that runs against the table
# (cmake/LinkCheck.cmake). Qt, Magick++ and the other outside libraries are
# not listed: the Widgets rules of LinkCheck.cmake hold them.

# platform/
tesselo_layer(platform)
tesselo_layer(platform_gui LINKS platform)
tesselo_layer(platform_widgets LINKS platform_gui)
# core/
tesselo_layer(core_model LINKS platform)
tesselo_layer(core_services LINKS core_model platform platform_gui)
tesselo_layer(core_ui LINKS core_services platform_widgets)
# imageserver/
tesselo_layer(lumexa LINKS platform)
# layout/, imaging/, widgets/
tesselo_layer(layout LINKS core_model platform_widgets)
tesselo_layer(imaging LINKS core_services)
tesselo_layer(picturebox LINKS imaging core_services platform_widgets)
tesselo_layer(widgets LINKS core_ui platform_widgets)
# The pages: each page over its own model and the shared controls; what two
# pages share lies in a library below both (artwork_shared, mosaic_shared),
# and no page links another. (The watermark dialog of the Presentation page
# stamps the Art Work model's marks.)
tesselo_layer(grid_model LINKS core_services)
tesselo_layer(grid LINKS grid_model picturebox widgets layout core_ui)
tesselo_layer(artwork_model LINKS core_services)
tesselo_layer(artwork_shared LINKS platform_widgets)
tesselo_layer(artwork LINKS artwork_model artwork_shared picturebox widgets layout core_ui)
tesselo_layer(presentation_model LINKS core_services)
tesselo_layer(presentation
  LINKS presentation_model artwork_model artwork_shared picturebox widgets layout core_ui)
tesselo_layer(mosaic_model LINKS imaging core_services)
tesselo_layer(mosaic_shared LINKS platform_gui)
tesselo_layer(mosaic LINKS mosaic_model mosaic_shared picturebox widgets layout core_ui)
tesselo_layer(portfolio_model LINKS core_services)
tesselo_layer(portfolio LINKS portfolio_model mosaic_shared picturebox widgets layout core_ui)
# app/: the window, over every page.
tesselo_layer(app LINKS core_ui imaging widgets grid artwork presentation mosaic portfolio)
# testsupport/: what the tests share.
tesselo_layer(testsupport LINKS platform)
tesselo_layer(testmain LINKS testsupport)
tesselo_layer(testmain_qt LINKS testsupport platform_widgets)
tesselo_layer(testsupport_imaging LINKS testsupport core_services)
tesselo_layer(testsupport_net LINKS testsupport)
tesselo_layer(testsupport_application)
# fuzz/: the seed runs' entry point.
tesselo_layer(fuzz_seed_run)
