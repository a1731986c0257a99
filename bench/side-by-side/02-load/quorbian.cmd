Data @DATA@
