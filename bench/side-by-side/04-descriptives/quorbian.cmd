Data @DATA@
Basics HEIGHT
