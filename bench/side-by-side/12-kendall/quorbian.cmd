Data @DATA@
Kendall's HEIGHT WEIGHT
