ECHO "".
