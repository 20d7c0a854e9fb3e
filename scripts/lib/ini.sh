# Sourced by the scripts that write the client's configuration file.
#
# ini_value TEXT prints TEXT as a value of that file: in double quotes, with
# '\' and '"' escaped by a '\', so that the client reads back exactly TEXT
# (blanks at either end, ',' ';' '#' '=' included). A text that holds a line
# break cannot be one value: it is refused.
ini_value() {
  case "$1" in
    *$'\n'* | *$'\r'*) echo "a configuration value cannot hold a line break" >&2; return 1 ;;
  esac
  local v=${1//\\/\\\\}
  v=${v//\"/\\\"}
  printf '"%s"' "$v"
}
