Data @CSV@
