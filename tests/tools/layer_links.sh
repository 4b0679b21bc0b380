#!/bin/sh
# layer_links.sh <platform layer linked alone> <other core layers linked alone...>
#
# What each core layer links itself: Qt Core and Gui, no widgets and no
# printing; platform, whose dialogs and screen fitting are the program's seam
# to the widgets, links widgets but no printing.
status=0
check() {
    needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    if ! echo "$needed" | grep -q '^libQt6Core\.'; then
        echo "$1: Qt Core is not among its links: $needed"
        status=1
    fi
    extra=$(echo "$needed" | grep -E "$2")
    if [ -n "$extra" ]; then
        echo "$1 links" $extra
        status=1
    fi
}
platform=$1
shift
check "$platform" '^libQt6PrintSupport\.'
for layer in "$@"; do
    check "$layer" '^libQt6(Widgets|PrintSupport)\.'
done
[ $status -eq 0 ] && echo "core layers link no widgets or printing beyond platform's seams"
exit $status
